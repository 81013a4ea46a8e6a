// The lists behind the library pages: the puzzles, and the saved jigsaws.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/kit.h"

namespace game {

struct tn3_type {
  std::string qx;
  kit::Image img;
  int page = 0;
  int x = 0, y = 0;
  int n = 0;
  int marked = 0;
  // What the pages show with the thumbnail, read with it the first time a page reaches the entry
  // and kept for the life of the list, so that no drawing reads a file twice.
  int looked = 0;  // 1 once the thumbnail was looked for: one that failed is not tried again
  int own = 0;     // puzzle list: 1 for a puzzle of the player's own library
  int pieces = 0;  // puzzle list: rows × columns of its "pieces.txt", 0 when that cannot be read
  // Saved list: pieces joined into groups of the puzzle's pieces, total 0 when the state file would
  // not restore. Puzzle list: the same of the puzzle's saved jigsaw, total 0 without one.
  int joined = 0;
  int total = 0;
  std::string saved_on;  // saved list: when it was saved, "today", "yesterday" or the date
};

extern std::vector<tn3_type> gnew_list, gload_list;
// The current page of the puzzle list and of the saved list; 0 means "build the list again".
extern int gnew_page, gload_page;
extern int gnew_last, gnew_last_page;
extern int gload_last, gload_last_page;

// Both lists empty and unbuilt.
void library_at_launch();
// The puzzle list, the saved list, is built again before its next use.
void forget_puzzle_list();
void forget_saved_list();
// A library page holds a different number of thumbnails in each size: a list in use goes back to
// its first page when the size changes.
void library_to_first_pages();
// Builds the puzzle list: the game's puzzles but those this player has hidden, and the player's
// own, sorted by name, the default puzzle last; a name kept for the game's own files
// (reserved_name) is never listed.
void new_init();
// Builds the saved list from the saved thumbnails in the save folder.
void load_init();
// Loads the entry's thumbnail and reads what the page shows with it, once: the piece count (and
// whether it is the player's own, known from the list's build) and how far its saved jigsaw got
// for the puzzle list; how far it got and when it was saved for the saved list, whose entry gets a
// plain placeholder when its thumbnail cannot be read, so that it can still be picked.
void look_puzzle(tn3_type& entry);
void look_saved(tn3_type& entry);
// The named puzzle's saved jigsaw was written anew: its entry in the puzzle list shows how far it
// got from now on.
void saved_jigsaw_changed(const std::string& name);
// The plain picture a saved jigsaw without a readable thumbnail is shown with.
kit::Image thumbnail_placeholder();
// "today", "yesterday" or the date ("12 Dec", with the year when it is not this one's) of the
// time saved, both in seconds since 1970, told in local time.
std::string saved_day_text(int64_t saved, int64_t now);
// Kills one puzzle: the player's own folder of that name is deleted, and one of the game's is
// hidden from this player (hidden_puzzles.h), since the data folder is the game's and is never
// changed; a name both libraries hold goes from both. Then its saved thumbnail and state file are
// deleted. Stops at the first step that fails and tells the player; false then. Only a plain
// folder name is taken, and a link is removed as a link, so nothing outside the player's own
// library and the save folder is ever deleted.
bool delete0(const std::string& name);

}  // namespace game
