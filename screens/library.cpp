#include "screens/library.h"

#include <algorithm>

#include "state/game_state.h"
#include "kit/kit.h"
#include "model/puzzle_folders.h"
#include "model/puzzle_format.h"
#include "saves/save_files.h"
#include "shell/error_screen.h"

namespace game {

std::vector<tn3_type> gnew_list, gload_list;
int gnew_last, gnew_last_page;
int gload_last, gload_last_page;

namespace {

// The most names read from one folder: far more than a library holds (the player's puzzles are
// numbered up to 9999, and the save folder holds two files for each saved jigsaw), so that a
// folder of millions of entries costs no more than this.
constexpr size_t kMaxFolderNames = 50000;

// Every name in the folder but "." and "..", up to kMaxFolderNames. A folder that cannot be
// listed is reported and gives no names.
std::vector<std::string> folder_names(const std::string& path) {
  std::vector<std::string> names;
  kit::Dir dir = kit::ReadDir(path);
  if (!dir) {
    error_exit("can't find " + path);
    return names;
  }
  for (std::string name = kit::NextFile(dir); !name.empty() && names.size() < kMaxFolderNames;
       name = kit::NextFile(dir)) {
    if (name != "." && name != "..") names.push_back(name);
  }
  kit::CloseDir(dir);
  return names;
}

// Empties the list and fills it with one fresh entry per name, numbered from 1.
void fill_list(std::vector<tn3_type>& list, const std::vector<std::string>& names) {
  list.clear();
  for (const std::string& name : names) {
    if (name.empty()) continue;
    tn3_type entry;
    entry.qx = name;
    entry.n = static_cast<int>(list.size()) + 1;
    list.push_back(entry);
  }
}

// The puzzle folders among the names of the folder: every sub-folder but the default puzzle's.
void add_puzzles(std::vector<std::string>& puzzles, const std::string& folder, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    // No puzzle's name begins with "."; such a folder is hidden (a cut still at work, say).
    const bool hidden = name[0] == '.';
    if (!hidden && name != kDefaultPuzzle && kit::FileType(folder + "/" + name) == kit::FILETYPE_DIR) {
      puzzles.push_back(name);
    }
  }
}

}  // namespace

void library_at_launch() {
  gnew_page = gload_page = 0;
  gnew_list.clear();
  gload_list.clear();
  gnew_last = gnew_last_page = 0;
  gload_last = gload_last_page = 0;
}

void new_init() {
  std::vector<std::string> names;
  add_puzzles(names, gnew + "jigsaws", folder_names(gnew + "jigsaws"));
  // The player's own folder is there once they have cut a puzzle; until then it lists nothing.
  if (!gown.empty() && kit::FileType(gown) == kit::FILETYPE_DIR) add_puzzles(names, gown, folder_names(gown));
  kit::SortList(names);
  names.erase(std::unique(names.begin(), names.end()), names.end());  // a name is one puzzle
  names.push_back(kDefaultPuzzle);  // always last, whether or not its folder is there
  fill_list(gnew_list, names);
  gnew_page = 1;
  gnew_last = static_cast<int>(gnew_list.size());
}

void load_init() {
  std::vector<std::string> names;
  bool default_saved = false;
  for (const std::string& file : gsave_dir.empty() ? std::vector<std::string>{} : folder_names(gsave_dir)) {
    if (file.size() < 4 || file.compare(file.size() - 4, 4, kThumbnailEnding) != 0) continue;
    const std::string base = file.substr(0, file.size() - 4);
    if (base == kDefaultPuzzle) {
      default_saved = true;
    } else {
      names.push_back(base);
    }
  }
  kit::SortList(names);
  if (default_saved) names.push_back(kDefaultPuzzle);
  fill_list(gload_list, names);
  gload_page = 1;
  gload_last = static_cast<int>(gload_list.size());
}

bool delete0(const std::string& name) {
  if (!plain_name(name)) {
    error_exit("Unable to delete " + name);
    return false;
  }
  const std::string folder = puzzle_dir(name);
  if (!kit::DeleteDir(folder, true)) {
    error_exit("Unable to delete " + folder);
    return false;
  }
  for (const std::string& file : {saved_thumbnail_file(name), saved_state_file(name)}) {
    if (!kit::DeleteFile(file)) {
      error_exit("Unable to delete " + file);
      return false;
    }
  }
  return true;
}

}  // namespace game
