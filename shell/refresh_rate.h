#pragma once

namespace game {

// Refresh rate to force in full-screen display, from "refresh.txt"; 0 or less means none.
extern int grefresh_rate;

}  // namespace game
