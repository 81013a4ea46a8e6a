// The player's preferences, kept in "prefer.txt" in the save folder.
#pragma once

namespace game {

extern int gauto_helpk, gfull_screenk, gsoundk, gwindowk, ghelp_popupk;

void fetch_prefer();
void save_prefer();
// The settings of a player without a preference file, and the working copies unloaded.
void preferences_at_launch();

}  // namespace game
