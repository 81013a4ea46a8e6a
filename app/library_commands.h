// The library pages as game states: choosing a new puzzle, restoring a saved jigsaw, marking and
// killing puzzles.
#pragma once

#include "state/game_state.h"

namespace game {

// One pass of "new1": the page; a click on a thumbnail deals that puzzle, one on an arrow turns
// the page, and any other click is left to the main loop. Each of the three says whether it took
// the left click. A click on a thumbnail while the table holds unsaved progress asks first
// (popup::leave_table) and stays on the page.
bool new1(const click_type& click);
// One pass of "delete1": the red page; a click on a thumbnail marks or unmarks it, one on an
// arrow turns the page.
bool delete1(const click_type& click);
// One pass of "load1": the saved page; a click on a thumbnail restores that jigsaw, one on an
// arrow turns the page. With nothing saved, back to the table with a message.
bool load1(const click_type& click);
// Yes to leaving the table: the puzzle or saved jigsaw last clicked on a library page is dealt or
// restored.
void leave_table();
// K on the kill pages: with puzzles marked, the question that names how many puzzles and saved
// jigsaws go, and the table in play when its puzzle is marked (yes to it is delete_k); K again
// closes it. With nothing marked, a word on what to do.
void kill_question();
// Kills every marked puzzle (its folder and its saved jigsaw), then deals the default puzzle.
void delete_k();

}  // namespace game
