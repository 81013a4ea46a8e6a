// The player's preferences, kept in "prefer.txt" in the save folder.
#pragma once

namespace game {

// The preference screen's working copies of the seven rows, applied only when the player accepts;
// gauto_helpk -1 loads them afresh from the preferences on the screen's next pass.
extern int gauto_helpk, gfull_screenk, gsoundk, gwindowk, ghelp_popupk, gsavek, gbgd_savek;

void fetch_prefer();
void save_prefer();
// The settings of a player without a preference file, and the working copies unloaded.
void preferences_at_launch();

}  // namespace game
