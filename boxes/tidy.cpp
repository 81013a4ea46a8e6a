// The tolerance of the last colour match.
#include "boxes/tidy.h"

namespace game {

int glimit = 0;

}  // namespace game
