#include "shell/refresh_rate.h"

namespace game {

int grefresh_rate = 0;

}  // namespace game
