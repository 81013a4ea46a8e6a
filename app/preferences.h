// The player's preferences, kept in "prefer.txt" in the save folder.
#pragma once

namespace game {

extern int gauto_help, gfull_screen0, gsound, gwindow0, ghelp_popup, gsave, gbgd_save;
extern int gredk, greenk, gbluek;
extern int gauto_helpk, gfull_screenk, gsoundk, gwindowk, ghelp_popupk;

void fetch_prefer();
void save_prefer();
// The defaults of a player without a preference file (for tests).
void preferences_reset_for_test();

}  // namespace game
