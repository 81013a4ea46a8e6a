// The game's shared state: the game state and what the main loop shares with every screen, the
// folders and the player's settings. State only, no routines: any floor may include this header
// and read it, but only the loop's folder, app/, writes it; a screen below that reports what
// happened (box1 says the player went back to the table) and app/ changes the state. Launch values
// come from launch_states (app/startup.h): the loop's from game_state_at_launch, the settings' from
// preferences_at_launch.
#pragma once

#include <string>

#include "state/states_and_popups.h"

namespace game {

// ---------------------------------------------------------------- game states

extern game_state gstate;
extern game_state gstate1;  // the state the help screen was opened over

// ---------------------------------------------------------------- the loop's shared state

// The clicks that reached the game since the last pass: the loop takes them from the mouse-down
// and hands them to the screen's pass as an argument. A routine that acts on the left click says
// so by returning true; the loop then lets it go, and settles one that nothing took. A right click
// is for the one pass after it.
struct click_type {
  int left = 0;
  int right = 0;
};
extern click_type gclick;  // the clicks waiting for the next pass

extern int gstart;          // 1 while the opening show runs
extern int gmouse_visible;  // the game's own pointer is drawn
extern int gcontrol;        // a Control key is held: a left click counts as a right click
extern int gmx, gmy;        // the pointer when help opened; gmx -1 means "use the live pointer"
extern int g_mx, g_my;      // the pointer of the pass, read after the flip
extern int gstart_message;  // the start hint is on show
extern int g777;            // presses of "7" in a row

// ---------------------------------------------------------------- folders

extern std::string gver;
extern std::string gmac_home;  // the player's home folder
extern std::string gsave_dir;  // the player's saves and preferences, ends with "/"
extern std::string gdata;      // the data folder, ends with "/"; the puzzle library is its "jigsaws/"
// The player's own puzzle folders ($XDG_DATA_HOME/kovrune/jigsaws/), listed with the library's;
// "" for none. Made when the first own puzzle is cut.
extern std::string gown;
// The folder of the recovery record ($XDG_STATE_HOME/kovrune/, saves/recovery_record.h); "" for
// none: no record is kept.
extern std::string grecovery_dir;
extern std::string gshared;  // the shared puzzle folder start-up prepares when the library lacks the default puzzle

// ---------------------------------------------------------------- the player's settings

// Read from "prefer.txt" at start-up; 0 no, 1 yes.
extern int gauto_help;     // a click nothing takes opens help; the opening show leads into help
extern int gfull_screen0;  // start in the large mode
extern int gsound;         // music and effects
extern int gwindow0;       // start in a window
extern int ghelp_popup;    // show the start hint
extern int gsave;          // confirm a save with a message
extern int gbgd_save;      // keep the table colour (gredk, model/table_colour.h) for every new puzzle

}  // namespace game
