// What the five boxes hold and the loose-piece list of the box screen: part of the board, since a
// deal empties them and a saved jigsaw brings them back.
#pragma once

#include "model/board.h"
#include "model/puzzle_format.h"

namespace game {

extern int gbox;  // the current box, 1 to 5
// gbox_pce[b][i]: slot i of box b (1 to 5), slots 1 to gbox_pce_n[b] in the order the pieces went
// in, each with where the box screen last drew it.
extern pce_type gbox_pce[6][kMaxPieces + 1];
extern int gbox_pce_n[6];
extern int gbox_vis[6];  // box b's loose pieces are on show on the table
// The box screen's loose pieces, entries 1 to gord_pce_n; an entry with n 0 is a hole left by a
// piece that went into a box. gord_k entries lie on the overflow pile.
extern pce_type gord_pce[kMaxPieces + 1];
extern int gord_pce_n, gord_k;

// Box 1 current, every list empty, every box hidden.
void box_contents_at_launch();
// Empties the five boxes (the pieces' own box fields are the deal's to clear).
void empty_boxes();

}  // namespace game
