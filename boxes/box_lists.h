// The box screen's loose-piece list, shuffled and laid out, and the current box: choosing it,
// emptying it, moving pieces between it and the list.
#pragma once

#include "model/board.h"
#include "model/box_contents.h"
#include "model/puzzle_format.h"

namespace game {

// The box screen's loose pieces, entries 1 to gord_pce_n; an entry with n 0 is a hole left by a
// piece that went into a box. gord_k entries lie on the overflow pile.
extern pce_type gord_pce[kMaxPieces + 1];
extern int gord_pce_n, gord_k;

// The empty loose-piece list of launch.
void loose_list_at_launch();

// 1 when piece i may lie in the loose-piece list: loose, in no box and not on the border.
int ord(int i);
// Shuffles entries 1 to n of the list in place by n × 100 random swaps; n 0 stands for 300.
void rearrange(int* list, int n);
// Builds the loose-piece list afresh in a random order and lays it out in rows from (29, 106),
// 58 pixels apart; what does not fit lies on one pile at the bottom-right corner (gord_k).
void ord_init();
// Lays the loose-piece list out again from the top-left, holes keeping their places; what does not
// fit lies on the pile, as ord_init lays it. The pile's count (gord_k) is left as it is.
void ord_xy();
// Removes every piece that has joined a group from the current box's list.
void box_remove_gps();
// The next and the previous box, wrapping 5 to 1 and 1 to 5.
void box_inc();
void box_dec();
// Empties the current box: its pieces become loose pieces again.
void clear_box();
// Puts the piece of loose-list entry j into the current box's next slot and on show; the entry
// becomes a hole that keeps its place.
void box_put_in(int j);
// Takes the piece in slot i of the current box back into the loose-piece list, into its first
// hole, or appended with the list laid out again; the piece is hidden on the table.
void box_take_out(int i);

}  // namespace game
