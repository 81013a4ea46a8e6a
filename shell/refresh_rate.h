#pragma once

namespace game {

// Refresh rate to force in full-screen display, from "refresh.txt"; 0 or less means none.
extern int grefresh_rate;

// The rate the player asked for in "refresh.txt", 0 for none.
void set_refresh_rate(int rate);

}  // namespace game
