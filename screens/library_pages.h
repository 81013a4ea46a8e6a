// The library pages: pages of thumbnails of the puzzle list (the new-puzzle pages and the red
// kill pages) and of the saved list, the arrows that turn them, their heading, and the tests that
// turn a click into a name, a mark or a page.
#pragma once

#include <string>

#include "kit/kit.h"
#include "state/states_and_popups.h"

namespace game {

extern kit::Image gcross;  // "images/cross.png", drawn over a marked thumbnail, loaded with the first kill page

// Draws the current page of the puzzle list for the mode: game_state::new1, or
// game_state::delete1 (red, with the marks). Builds the list first when it has to.
void new_display(game_state mode);
// Draws the current page of the saved list, building the list first when it has to.
void load_display();
// The arrows that lead somewhere from the current page of the mode's list.
void draw_arrows(game_state mode);
// Draws the heading: which pages these are ("New Puzzles", "Saved Jigsaws", "Kill") and
// "Page p of n", on the kill pages with how many puzzles are marked.
void page_heading(game_state mode);
// The heading's text.
std::string heading_text(game_state mode);
// Marked entries in the whole puzzle list.
int marked_count();
// "1 jigsaw", "3 jigsaws": the count as the kill hint and the kill message say it.
std::string jigsaws_text(int k);
// The puzzle whose thumbnail is under the pointer, or "". On the kill pages the click also marks
// or unmarks it, except for the puzzles whose names begin "0000".
std::string new_which();
// The saved jigsaw whose thumbnail is under the pointer, or "".
std::string load_which();
// Turns the page when the pointer is on one of the four arrows (drawn or not); 1 when it was.
int try_arrow();
// The previous and the next page by key, on the library pages only.
void left1();
void right1();
// Marks (v 1) or unmarks (v 0) every puzzle on the current kill page but the default puzzle.
void mark_all(int v);

}  // namespace game
