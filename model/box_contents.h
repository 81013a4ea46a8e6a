// What the five boxes hold: part of the board, since a deal empties them and a saved jigsaw brings
// them back.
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

// Box 1 current, every box empty and hidden.
void box_contents_at_launch();
// Box b (1 to 5) becomes the current box.
void choose_box(int b);
// Box b's loose pieces are to be on show on the table (v 1) or hidden (v 0).
void show_box(int b, int v);
// Every show switch, the five boxes', the joined pieces' and the loose pieces', on (1) or off (0).
void set_show_switches(int v);

// Rebuilds every box's list from the pieces' box fields, and which boxes are on show.
void boxes_init();
// Removes slot k from the current box's list, closing the gap.
void box_remove(int k);
// Slot i of the current box was drawn at (x, y), where a click finds it.
void set_slot_place(int i, int x, int y);
// Putting pieces into a box and taking them out is unsaved progress (model/board.h).
// Puts piece p into the current box's next slot and on show; false when it cannot go in.
bool put_in_box(int p);
// Takes the piece in slot i out of the current box: it is loose again and hidden on the table.
void take_out_of_box(int i);
// Empties box b: its pieces become loose pieces again.
void empty_box(int b);

// Empties the five boxes (the pieces' own box fields are the deal's to clear).
void empty_boxes();

}  // namespace game
