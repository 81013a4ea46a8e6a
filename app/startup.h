// Start-up: the folders, the resources every screen needs, the fixed tables and the timer.
#pragma once

#include <string>

#include "kit/kit.h"

namespace game {

extern std::string gver;
extern std::string gmac_home;
extern std::string gsave_dir;  // ends with "/"
extern std::string gdata;      // the data folder, ends with "/"
extern std::string gnew;       // the puzzle library root, the same as gdata
extern std::string gshared;    // the shared puzzle folder mac_init builds, "/Users/Shared/Fennimar"
extern kit::Timer gtimer;

// The whole start-up sequence, from naming the program to the state "title".
void start_up();
// The data folder beside the program or in the installed share folder; "" when neither exists.
std::string find_data_folder();
void save_dir();
// Makes sure the folder exists and can be listed; creates it (mode 0777) when missing.
// Returns false after telling the player "Unable to access " + path.
bool make_dir(const std::string& path);
void mac_init();
void mac_files_666(const std::string& folder);
void init();

}  // namespace game
