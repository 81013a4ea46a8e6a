// The game's shared state. Its launch values are set by game_state_at_launch (app/startup.cpp).
#include "state/game_state.h"

namespace game {

game_state gstate, gstate1;
click_type gclick;
int gstart, gmouse_visible, gcontrol;
int gmx, gmy;
int g_mx, g_my;
int gstart_message;
int g777;

std::string gver;
std::string gmac_home;
std::string gsave_dir;
std::string gdata;
std::string gown;
std::string grecovery_dir;
std::string gshared = "/Users/Shared/Fennimar";

int gauto_help, gfull_screen0, gsound, gwindow0, ghelp_popup, gsave, gbgd_save;

}  // namespace game
