// The lists behind the library pages: the puzzles, and the saved jigsaws.
#pragma once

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
};

extern std::vector<tn3_type> gnew_list, gload_list;
// The pages' current numbers, gnew_page and gload_page, are shared state (state/game_state.h).
extern int gnew_last, gnew_last_page;
extern int gload_last, gload_last_page;

// Both lists empty and unbuilt.
void library_at_launch();
void new_init();
void load_init();
// Kills one puzzle: its folder (the player's own, or the game's library's), then its saved
// thumbnail and state file. Stops at the first that cannot be deleted and tells the player; false
// then. Only a plain folder name is taken, and a link is removed as a link, so nothing outside the
// libraries and the save folder is ever touched.
bool delete0(const std::string& name);

}  // namespace game
