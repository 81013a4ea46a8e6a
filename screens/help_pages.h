// The help screen as the player sees it: the screen behind, its page of keys over it, and the
// row under the pointer framed in green.
#pragma once

#include "state/states_and_popups.h"

namespace game {

// The help page of a screen (0 the table, 1 the box screen, 2 the saved jigsaws, 3 the new
// puzzles, 4 the kill pages); -1 for a screen without one.
int help_page(game_state state);
// Loads the five help pictures, once.
void load_help_pages();
// Draws the help screen over the screen gstate1 names.
void help_display();
// The key of the row under the pointer on the page on show ('-' for Esc), 0 for none. Where two
// rows touch, the earlier row wins.
char help_row_under_pointer();

}  // namespace game
