/*
 * Keeps the list of hidden puzzle names, one a line, in the folder above the player's own library.
 * Reading caps the list at kMaxHiddenListSize twice: by file size before opening, and by bytes
 * counted while reading. A list that is too large gives no names. Hiding reads the list first and
 * refuses when it is too large, when there is no folder for it, or when it is read-only. It then
 * writes the whole set back in sorted order and restores the file's old permissions.
 */
#include "screens/hidden_puzzles.h"

#include "cutter/puzzle_places.h"
#include "kit/kit.h"
#include "model/puzzle_format.h"
#include "state/game_state.h"

namespace game {

namespace {

constexpr char kHiddenFile[] = "hidden_puzzles.txt";

// The player's own data folder: the one that holds their library gown (".../kovrune/jigsaws/").
std::string own_data_folder() {
  if (gown.empty()) return "";
  // The closing slash of gown is dropped, so the folder extracted is the one that holds the
  // library.
  return kit::ExtractDir(gown.substr(0, gown.size() - 1));
}

}  // namespace

std::string hidden_puzzles_file() {
  const std::string folder = own_data_folder();
  return folder.empty() ? "" : folder + "/" + kHiddenFile;
}

std::set<std::string> hidden_puzzles(std::string* problem) {
  std::set<std::string> names;
  const std::string path = hidden_puzzles_file();
  if (path.empty()) return names;
  const std::string too_large = "the list of hidden puzzles " + path +
                                " is larger than 1 MB, far more than such a list holds: it is left as it is, and "
                                "hides nothing";
  if (kit::FileSize(path) > kMaxHiddenListSize) {
    if (problem) *problem = too_large;
    return names;
  }
  kit::Stream file = kit::ReadFile(path);
  if (!file) return names;
  int64_t read = 0;  // at least this many bytes, also if the file grows while it is read
  while (!kit::Eof(file)) {
    const std::string name = kit::ReadLine(file);
    // The +1 counts the line break that ReadLine leaves off. Once the limit is passed, every name
    // read so far is dropped, not just the rest.
    read += static_cast<int64_t>(name.size()) + 1;
    if (read > kMaxHiddenListSize) {
      if (problem) *problem = too_large;
      names.clear();
      break;
    }
    if (plain_name(name) && name != kDefaultPuzzle) names.insert(name);
  }
  kit::CloseFile(file);
  return names;
}

bool hide_puzzle(const std::string& name, std::string& error) {
  std::string problem;
  std::set<std::string> names = hidden_puzzles(&problem);
  if (!problem.empty()) {
    error = problem;
    return false;
  }
  // A name that cannot be hidden, or is already listed, needs no write and counts as done.
  if (!plain_name(name) || name == kDefaultPuzzle || names.count(name) != 0) return true;
  const std::string path = hidden_puzzles_file();
  if (path.empty()) {
    error = "there is no folder of your own to keep the list of hidden puzzles in";
    return false;
  }
  const int mode = kit::FileMode(path);  // -1: no list yet
  // An existing list that the player cannot write is refused before any folder is made.
  if (mode >= 0 && !kit::FileWritable(path)) {
    error = "the list of hidden puzzles " + path + " is read-only: it is left as it is";
    return false;
  }
  if (!cut::make_folder(own_data_folder(), error)) return false;
  names.insert(name);
  kit::Stream file = kit::WriteFile(path);
  if (file) {
    for (const std::string& hidden : names) kit::WriteLine(file, hidden);
  }
  if (!file || !kit::CloseFile(file)) {
    error = "unable to save to " + path;
    return false;
  }
  if (mode >= 0) kit::SetFileMode(path, mode & 07777);  // the permissions the player gave it
  return true;
}

}  // namespace game
