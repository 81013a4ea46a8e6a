// A player's home in a temporary folder, for tests that play the whole game and must leave the
// machine as it was. While a TempHome lives, HOME, XDG_DATA_HOME and XDG_STATE_HOME point into it,
// and find_folders works out the game's folders there with the game's own routines: the save folder
// (with the preferences) under HOME, the player's own library under XDG_DATA_HOME, the folder of
// the recovery record under XDG_STATE_HOME. The puzzle
// library is a copy of some of the data folder's puzzles, so that nothing a kill does reaches the
// data folder.
//
//   fixture::TempHome home({{"0000sorla", "0000sorla"}}, {{"3510boats1", "0001boats"}});
//   home.find_folders();        // game::gsave_dir, game::gown, game::gdata now lie in home.root()
//   ...                         // a kill takes 0001boats
//   home.restock();             // and its copy is back
#pragma once

#include <map>
#include <string>
#include <vector>

namespace fixture {

// Every path under a folder, each with its kind, size and modification time in one text; empty
// when the folder does not exist. Two equal stamps mean nothing in the folder was touched.
std::map<std::string, std::string> folder_stamps(const std::string& path);

// A data folder puzzle copied into a library, under its own name or another.
struct PuzzleCopy {
  std::string from;
  std::string name;
};

class TempHome {
 public:
  TempHome(const std::vector<PuzzleCopy>& library, const std::vector<PuzzleCopy>& own);
  // Removes the folder and puts the environment and the game's folders back.
  ~TempHome();
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  const std::string& root() const { return root_; }  // ends with "/"
  std::string home() const { return root_ + "home"; }
  std::string data_home() const { return root_ + "data_home"; }
  std::string state_home() const { return root_ + "state_home"; }
  std::string library() const { return root_ + "library/"; }  // the game's data folder, gdata

  // As start-up does: the save folder made under HOME, the preferences read from it, the own
  // library named from XDG_DATA_HOME, the recovery record's folder from XDG_STATE_HOME; the puzzle
  // root is the copied library.
  void find_folders() const;
  // Copies again every puzzle that a kill has taken, and shows again those it hid (the game's
  // own, which a kill hides instead); how many came back.
  int restock() const;

 private:
  std::string root_;
  std::vector<PuzzleCopy> library_;
  std::vector<PuzzleCopy> own_;
  std::map<std::string, std::string> old_env_;  // "" for a variable that was not set
  std::string old_gdata_, old_save_dir_, old_gown_, old_gmac_home_;
};

}  // namespace fixture
