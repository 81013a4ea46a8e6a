// Start-up: names the program, finds the save and data folders, reads the preferences, opens the
// display, loads what every screen needs, fills the fixed tables and starts the timer and music.
#include "app/startup.h"

#include <cstdio>
#include <string>

#include "app/drop_commands.h"
#include "app/preferences.h"
#include "app/recovery_commands.h"
#include "boxes/box_lists.h"
#include "cutter/puzzle_places.h"
#include "kit/kit.h"
#include "model/board.h"
#include "model/box_contents.h"
#include "model/puzzle_folders.h"
#include "model/puzzle_format.h"
#include "play/rotation.h"
#include "saves/recovery_record.h"
#include "saves/save_files.h"
#include "screens/library.h"
#include "screens/popups.h"
#include "shell/display_modes.h"
#include "shell/end_program.h"
#include "shell/error_screen.h"
#include "shell/messages.h"
#include "shell/resources.h"
#include "shell/sound.h"
#include "shell/table_drawing.h"
#include "state/game_state.h"

namespace game {

kit::Timer gtimer;

namespace {

// A level above the save folder that Linux homes do not have ("Library", "Application Support").
// Made with the default mode: it is not the game's own folder.
void make_parent(const std::string& path) {
  if (kit::FileType(path) == kit::FILETYPE_NONE) kit::CreateDir(path);
}

// A level of the shared puzzle folder: ensured, then given mode 0777 whether new or not.
void shared_level(const std::string& path) {
  make_dir(path);
  kit::SetFileMode(path, 0777);
}

// Without its data folder the game has no pictures, fonts or puzzles: tell the player (on screen
// in a system font when there is one) and end with a failure status.
void data_folder_missing() {
  std::string places;
  for (const std::string& place : cut::data_folder_places()) places += (places.empty() ? "" : " or ") + place;
  const std::string text = "The game cannot find its data folder (" + places + ")";
  tell_on_stderr(text);
  if (load_system_font()) {
    show_early_errors();
    error_exit(text);
  }
  end_program_status(1);
}

void place_pointer() {
  kit::HideMouse();
  kit::MoveMouse(379, 279);
  if (gfull_screen == 1) kit::MoveMouse(494, 368);
}

}  // namespace

void game_state_at_launch() {
  gstate = game_state::title;
  gstate1 = game_state::title;
  gstart = 1;
  gmouse_visible = 0;
  gcontrol = 0;
  gclick = click_type{};
  gmx = -1;
  gmy = 0;
  g_mx = g_my = 0;
  clear_message();
  gstart_message = 0;
  pop_down();
  g777 = 0;
  hide_tidy_count();
}

void launch_states() {
  game_state_at_launch();
  preferences_at_launch();
  display_modes_at_launch();
  board_at_launch();
  box_contents_at_launch();
  loose_list_at_launch();
  rotation_at_launch();
  library_at_launch();
  drops_at_launch();
  recovery_at_launch();
}

void start_up() {
  kit::CatchQuitSignals();
  kit::SeparateLargeBlocks();
  launch_states();
  gver = "6.12";
  kit::AppTitle = "Kovrune AI3 v" + gver;
  gmac_home = kit::HomeFolder();
  save_dir();
  kit::RemoveStaleTemporaries(gsave_dir);  // what a game killed while it saved left half-written
  fetch_prefer();
  open_display();
  if (!kit::GraphicsOpen()) {  // no display at all: the kit has said so
    end_program_status(1);
    return;
  }
  place_pointer();

  // The title message and the error screen are set in the data folder's font, so the folder is
  // found and the fonts are loaded before the title is shown.
  gdata = cut::find_data_folder();
  gown = cut::own_library();
  grecovery_dir = recovery_folder();
  if (gdata.empty()) {
    data_folder_missing();
    return;
  }
  load_fonts();
  show_early_errors();
  please_wait(kit::AppTitle);
  mac_init();
  if (!grecovery_dir.empty()) kit::RemoveStaleTemporaries(grecovery_dir);  // a record half-written by a killed game
  find_recovery_record();                                                  // offered once the opening show is over
  kit::SeedRnd(kit::MilliSecs());
  load_start_pictures();
  gtimer = kit::CreateTimer(50);
  load_arrows();
  music_start();
  load_swatch();
}

bool make_dir(const std::string& path) {
  kit::Dir dir = kit::ReadDir(path);
  // Only a folder made here gets the game's mode, private to the player; one that was there
  // already keeps the mode its owner chose, even one that shuts the game out.
  if (!dir && kit::FileType(path) == kit::FILETYPE_NONE && kit::CreateDir(path)) {
    kit::SetFileMode(path, 0700);
    dir = kit::ReadDir(path);
  }
  if (!dir) {
    error_exit("Unable to access " + path);
    return false;
  }
  kit::CloseDir(dir);
  return true;
}

void save_dir() {
  if (!gsave_dir.empty()) return;
  if (gmac_home.empty()) {  // no folder at the root of the disk: the game plays on without saves
    error_exit(kNoSaveFolder);
    return;
  }
  std::string support = gmac_home + "/Library/Application Support";
  make_parent(gmac_home + "/Library");
  make_parent(support);
  std::string a = support + "/Fennimar";
  make_dir(a);
  std::string b = a + "/Kovrune AI2";
  make_dir(b);
  gsave_dir = b + "/";
}

void mac_init() {
  kit::Stream probe = kit::ReadFile(shipped_library() + "/" + kDefaultPuzzle + "/" + kPiecesFile);
  if (probe) {
    kit::CloseFile(probe);
    return;
  }
  // The shared folder's first level goes into a folder the system itself provides; where there
  // is none ("/Users/Shared" on Linux) no level can be made, and the player need not hear of it.
  const std::string system_folder = kit::ExtractDir(gshared);
  if (kit::FileType(system_folder) != kit::FILETYPE_DIR) {
    tell_on_stderr("no shared puzzle folder, since " + system_folder + " does not exist");
    return;
  }
  shared_level(gshared);
  std::string game = gshared + "/Kovrune";
  shared_level(game);
  std::string jigsaws = game + "/jigsaws";
  shared_level(jigsaws);
  for (const char* name : {kDefaultPuzzle, "9995market1"}) {
    std::string folder = jigsaws + "/" + name;
    shared_level(folder);
    kit::CopyDir(shipped_library() + "/" + name, folder);
    mac_files_666(folder);
  }
}

void mac_files_666(const std::string& folder) {
  kit::Dir dir = kit::ReadDir(folder);
  if (!dir) {
    error_exit("Can't open " + folder);
    return;
  }
  for (std::string name = kit::NextFile(dir); !name.empty(); name = kit::NextFile(dir)) {
    if (name[0] != '.') kit::SetFileMode(folder + "/" + name, 0666);
  }
  kit::CloseDir(dir);
}

}  // namespace game
