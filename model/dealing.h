// Dealing a loaded puzzle: the board's side of a fresh start.
#pragma once

#include "model/board.h"

namespace game {

// A place for the piece, its picture wholly on the 800 × 600 table.
void p_rand(piece_type& p);
// Every piece scattered at random, turned at random, loose, on show and in no box.
void shuffle();
// The board's part of a fresh start: another game, with no unsaved progress, nothing carried, the preview hidden, box 1
// current, the border flags back to the border pieces alone, groups and loose pieces on show, and the completion show
// armed again.
void reset_board();
// The easy deal's layout over a freshly dealt table: every piece upright, all but ten in place
// as one group, the ten in a column to the right of the table.
void easy_layout();
// Gives the table the kept colour when the player keeps one.
void apply_kept_colour();

}  // namespace game
