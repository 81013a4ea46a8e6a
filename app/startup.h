// Start-up: the folders, the resources every screen needs, the fixed tables and the timer.
#pragma once

#include <string>

#include "kit/kit.h"

namespace game {

extern kit::Timer gtimer;

// The launch values of the shared state (state/game_state.h).
void game_state_at_launch();
// Every owner's launch state: the shared state, the settings, the board, the boxes, the display
// mode, the shows, the library lists. Start-up begins with it; tests start from it.
void launch_states();
// The whole start-up sequence, from naming the program to the state "title".
void start_up();
// Works out gsave_dir in the home folder gmac_home, making its levels where missing. With no home
// folder it tells the player once and leaves gsave_dir "": the game plays on without saving.
void save_dir();
// Finishes what a game or a cut killed midway left in the save folder and the player's own library:
// a saved jigsaw's pair being replaced or deleted is completed from its commit record (or rolled
// back when a new file of it is not whole), the temporary files of writers no longer running are
// removed, and so are puzzle folders a kill had renamed out of sight and the stale work folders of
// cuts (never a live cut's). Runs at every start: one open that fails and two listings of folders
// when nothing was left.
void finish_interrupted_work();
// Makes sure the folder exists and can be listed; creates it (mode 0700) when missing.
// Returns false after telling the player "Unable to access " + path.
bool make_dir(const std::string& path);
void mac_init();
void mac_files_666(const std::string& folder);

}  // namespace game
