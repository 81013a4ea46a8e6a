/*
 * Builds a disposable player home in a mkdtemp folder, with home, data_home, state_home and
 * library folders. The library links everything of the build's data folder except its puzzles, and
 * holds copies of the chosen ones. The constructor records HOME, XDG_DATA_HOME and XDG_STATE_HOME
 * and then points them into the home. It also records the game's folder globals, and the
 * destructor puts both back before deleting the tree. find_folders must be called after
 * construction before the game's globals point into the home. folder_stamps lets a test compare a
 * tree before and after a run.
 */
#include "support/temp_home.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "app/preferences.h"
#include "app/startup.h"
#include "cutter/puzzle_places.h"
#include "saves/recovery_record.h"
#include "screens/hidden_puzzles.h"
#include "state/game_state.h"
#include "support/table_data.h"

namespace fs = std::filesystem;

namespace fixture {

namespace {

const char* const kVariables[] = {"HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"};

// The kind, size, modification time and file number of whatever is at path; "gone" when nothing is.
std::string path_stamp(const std::string& path) {
  struct stat s = {};
  // lstat stamps a symlink itself rather than its target, so the links into the build's data
  // folder are not followed.
  if (lstat(path.c_str(), &s) != 0) return "gone";
  return std::to_string(s.st_mode) + " " + std::to_string(s.st_size) + " " + std::to_string(s.st_mtim.tv_sec) + "." +
         std::to_string(s.st_mtim.tv_nsec) + " " + std::to_string(s.st_ino);
}

void copy_puzzle(const std::string& name, const std::string& to) {
  fs::create_directories(fs::path(to).parent_path());
  // The copy comes from the build's data folder, so the test's changes never reach it.
  fs::copy(data_folder() + "jigsaws/" + name, to, fs::copy_options::recursive);
}

// Copies the puzzle unless it is there; true when it was copied.
bool ensure_puzzle(const std::string& name, const std::string& to) {
  // Only existence is checked, so a puzzle folder that is present but altered is left as it is.
  if (fs::exists(to)) return false;
  copy_puzzle(name, to);
  return true;
}

std::string own_library_in(const std::string& data_home) { return data_home + "/kovrune/jigsaws/"; }

}  // namespace

std::map<std::string, std::string> folder_stamps(const std::string& path) {
  std::map<std::string, std::string> stamps;
  std::error_code error;
  // symlink_status counts a dangling link as present.
  if (!fs::exists(fs::symlink_status(path, error))) return stamps;
  stamps[path] = path_stamp(path);
  // increment(error) ends the walk at the first failure instead of throwing.
  for (fs::recursive_directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
    stamps[it->path().string()] = path_stamp(it->path().string());
  }
  // The root's stamp becomes the error text, so a failed walk never compares equal to a clean one.
  if (error) stamps[path] = "unreadable: " + error.message();
  return stamps;
}

TempHome::TempHome(const std::vector<PuzzleCopy>& library, const std::vector<PuzzleCopy>& own)
    : library_(library), own_(own) {
  std::string pattern = (fs::temp_directory_path() / "kovrune_home_XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make " + pattern);
  root_ = pattern + "/";
  fs::create_directories(home());
  fs::create_directories(data_home());
  fs::create_directories(this->library());
  link_data_beside(this->library());
  // The root was just made and the game's folders do not point into it yet, so this call only
  // copies puzzles.
  restock();
  for (const char* name : kVariables) {
    const char* value = std::getenv(name);
    old_env_[name] = value ? value : "";
  }
  setenv("HOME", home().c_str(), 1);
  setenv("XDG_DATA_HOME", data_home().c_str(), 1);
  setenv("XDG_STATE_HOME", state_home().c_str(), 1);
  old_gdata_ = game::gdata;
  old_save_dir_ = game::gsave_dir;
  old_gown_ = game::gown;
  // gmac_home is recorded here although only find_folders changes it.
  old_gmac_home_ = game::gmac_home;
}

TempHome::~TempHome() {
  for (const auto& [name, value] : old_env_) {
    if (value.empty()) {
      unsetenv(name.c_str());
    } else {
      setenv(name.c_str(), value.c_str(), 1);
    }
  }
  game::gdata = old_gdata_;
  game::gsave_dir = old_save_dir_;
  game::gown = old_gown_;
  game::gmac_home = old_gmac_home_;
  // grecovery_dir is not recorded, so it is emptied rather than restored.
  game::grecovery_dir.clear();
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

void TempHome::find_folders() const {
  const char* home = std::getenv("HOME");
  game::gmac_home = home ? home : "";
  game::gsave_dir.clear();
  game::save_dir();
  game::fetch_prefer();
  game::gown = cut::own_library();
  game::grecovery_dir = game::recovery_folder();
  game::gdata = library();
}

int TempHome::restock() const {
  int copied = 0;
  // ensure_puzzle's true adds one for each puzzle copied.
  for (const PuzzleCopy& p : library_) copied += ensure_puzzle(p.from, library() + "jigsaws/" + p.name);
  for (const PuzzleCopy& p : own_) copied += ensure_puzzle(p.from, own_library_in(data_home()) + p.name);
  const std::string hidden = game::hidden_puzzles_file();
  // rfind with position 0 tests whether the path starts with root_.
  if (hidden.rfind(root_, 0) == 0) {  // the game's folders lie in this home
    // The hidden entries are counted before the file is removed, because removing the file shows
    // them all again.
    copied += static_cast<int>(game::hidden_puzzles().size());
    fs::remove(hidden);
  }
  return copied;
}

}  // namespace fixture
