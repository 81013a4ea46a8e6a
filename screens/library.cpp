#include "screens/library.h"

#include <algorithm>
#include <ctime>
#include <set>

#include "kit/kit.h"
#include "model/puzzle_folders.h"
#include "model/puzzle_format.h"
#include "saves/save_files.h"
#include "saves/saved_progress.h"
#include "screens/hidden_puzzles.h"
#include "shell/error_screen.h"
#include "state/game_state.h"

namespace game {

std::vector<tn3_type> gnew_list, gload_list;
int gnew_page, gload_page;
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

// The puzzle folders among the names of the folder: every sub-folder but the default puzzle's,
// the hidden ones and those whose names the game keeps for its own files.
void add_puzzles(std::vector<std::string>& puzzles, const std::string& folder, const std::vector<std::string>& names,
                 const std::set<std::string>& hidden) {
  for (const std::string& name : names) {
    // No puzzle's name begins with "."; such a folder is hidden (a cut still at work, say).
    const bool left_out = name[0] == '.' || name == kDefaultPuzzle || reserved_name(name) || hidden.count(name) != 0;
    if (!left_out && kit::FileType(folder + "/" + name) == kit::FILETYPE_DIR) puzzles.push_back(name);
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

void forget_puzzle_list() { gnew_page = 0; }

void forget_saved_list() { gload_page = 0; }

void library_to_first_pages() {
  if (gnew_page > 0) gnew_page = 1;
  if (gload_page > 0) gload_page = 1;
}

void new_init() {
  std::vector<std::string> names;
  add_puzzles(names, shipped_library(), folder_names(shipped_library()), hidden_puzzles());
  // The player's own folder is there once they have cut a puzzle; until then it lists nothing.
  std::vector<std::string> own;
  if (!gown.empty() && kit::FileType(gown) == kit::FILETYPE_DIR) add_puzzles(own, gown, folder_names(gown), {});
  names.insert(names.end(), own.begin(), own.end());
  kit::SortList(names);
  names.erase(std::unique(names.begin(), names.end()), names.end());  // a name is one puzzle
  names.push_back(kDefaultPuzzle);                                    // always last, whether or not its folder is there
  fill_list(gnew_list, names);
  const std::set<std::string> own_names(own.begin(), own.end());
  for (tn3_type& entry : gnew_list) entry.own = own_names.count(entry.qx) != 0 ? 1 : 0;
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
    } else if (!reserved_name(base)) {
      names.push_back(base);
    }
  }
  kit::SortList(names);
  if (default_saved) names.push_back(kDefaultPuzzle);
  fill_list(gload_list, names);
  gload_page = 1;
  gload_last = static_cast<int>(gload_list.size());
}

namespace {

// How far the entry's saved jigsaw got, or nothing (total 0) when it has none that would restore.
void read_saved_progress(tn3_type& entry) {
  saved_progress progress;
  if (kit::FileType(saved_state_file(entry.qx)) == kit::FILETYPE_FILE) read_progress(entry.qx, progress);
  entry.joined = progress.joined;
  entry.total = progress.total;
}

}  // namespace

void look_puzzle(tn3_type& entry) {
  entry.looked = 1;
  const std::string dir = puzzle_dir(entry.qx);
  entry.img = kit::LoadImage(dir + "/" + kThumbFile, 0);
  if (!entry.img) return;
  int rows = 0, cols = 0;
  entry.pieces = read_grid(dir + "/" + kPiecesFile, rows, cols) ? rows * cols : 0;
  read_saved_progress(entry);
}

void saved_jigsaw_changed(const std::string& name) {
  for (tn3_type& entry : gnew_list) {
    if (entry.qx == name && entry.looked == 1) read_saved_progress(entry);
  }
}

kit::Image thumbnail_placeholder() {
  static kit::Image placeholder;
  if (!placeholder) {
    kit::Pixmap plain = kit::CreatePixmap(kThumbWidth, kThumbHeight, 0xFFB4BEC8u);
    for (int y = 0; y < kThumbHeight; ++y) {
      for (int x = 0; x < kThumbWidth; ++x) {
        const bool frame = x < 4 || y < 4 || x >= kThumbWidth - 4 || y >= kThumbHeight - 4;
        if (frame) kit::WritePixel(plain, x, y, 0xFF78828Cu);
      }
    }
    placeholder = kit::LoadImage(plain, 0);
  }
  return placeholder;
}

void look_saved(tn3_type& entry) {
  entry.looked = 1;
  entry.img = kit::LoadImage(saved_thumbnail_file(entry.qx), 0);
  if (!entry.img) entry.img = thumbnail_placeholder();
  saved_progress progress;
  if (read_progress(entry.qx, progress)) {
    entry.joined = progress.joined;
    entry.total = progress.total;
  }
  const int64_t saved = kit::FileTime(saved_state_file(entry.qx));
  entry.saved_on = saved < 0 ? "" : saved_day_text(saved, static_cast<int64_t>(std::time(nullptr)));
}

std::string saved_day_text(int64_t saved, int64_t now) {
  // Calendar days in local time, counted as whole days since 1970 so that month ends and years
  // need no care.
  auto local_day = [](int64_t t, std::tm& out) {
    const std::time_t tt = static_cast<std::time_t>(t);
    localtime_r(&tt, &out);
    std::tm day = {};
    day.tm_year = out.tm_year;
    day.tm_mon = out.tm_mon;
    day.tm_mday = out.tm_mday;
    return static_cast<int64_t>(timegm(&day)) / 86400;
  };
  std::tm when = {}, today = {};
  const int64_t days = local_day(now, today) - local_day(saved, when);
  if (days == 0) return "today";
  if (days == 1) return "yesterday";
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::string text = std::to_string(when.tm_mday) + " " + kMonths[when.tm_mon];
  if (when.tm_year != today.tm_year) text += " " + std::to_string(1900 + when.tm_year);
  return text;
}

bool delete0(const std::string& name) {
  if (!plain_name(name)) {
    error_exit("Unable to delete " + name);
    return false;
  }
  const std::string own = own_puzzle_dir(name);
  if (!own.empty() && !kit::DeleteDir(own, true)) {
    error_exit("Unable to delete " + own);
    return false;
  }
  const std::string shipped = shipped_puzzle_dir(name);
  std::string why;
  if (!shipped.empty() && !hide_puzzle(name, why)) {
    error_exit("Unable to hide " + shipped + ": " + why);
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
