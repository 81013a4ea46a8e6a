/*
 * Holds the refresh rate graphics_set forces in full screen; 0 forces none.
 */
#include "shell/refresh_rate.h"

namespace game {

int grefresh_rate = 0;

void set_refresh_rate(int rate) { grefresh_rate = rate; }

}  // namespace game
