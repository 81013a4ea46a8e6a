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
  return kit::ExtractDir(gown.substr(0, gown.size() - 1));
}

}  // namespace

std::string hidden_puzzles_file() {
  const std::string folder = own_data_folder();
  return folder.empty() ? "" : folder + "/" + kHiddenFile;
}

std::set<std::string> hidden_puzzles() {
  std::set<std::string> names;
  const std::string path = hidden_puzzles_file();
  if (path.empty()) return names;
  kit::Stream file = kit::ReadFile(path);
  if (!file) return names;
  while (!kit::Eof(file)) {
    const std::string name = kit::ReadLine(file);
    if (plain_name(name) && name != kDefaultPuzzle) names.insert(name);
  }
  kit::CloseFile(file);
  return names;
}

bool hide_puzzle(const std::string& name, std::string& error) {
  std::set<std::string> names = hidden_puzzles();
  if (!plain_name(name) || name == kDefaultPuzzle || names.count(name) != 0) return true;
  const std::string path = hidden_puzzles_file();
  if (path.empty()) {
    error = "there is no folder of your own to keep the list of hidden puzzles in";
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
  return true;
}

}  // namespace game
