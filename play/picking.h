// The table: finding, picking up, carrying and stacking pieces; the preview picture and swatch.
#pragma once

#include "state/game_state.h"

namespace game {

// One pass of the table with the pass's clicks: a carried piece put down, else the left click
// offered to the preview picture, the swatch and the pieces; a right click turns. True when the
// left click was taken.
bool jigsaw(const click_type& click);
int mouse_on_piece(int k);
int which();
// A left click picks up the topmost piece under the pointer with its group; true when it did.
bool jigsaw_left_click();
void move_to_top(int k);
void carry_draw();
int mouse_in(int x1, int y1, int x2, int y2);
// A left click on the preview picture picks it up or puts it down; true when it was on it.
bool picture();
// A left click on the swatch gives the table the colour under the pointer; true when it was on it.
bool swatch();

}  // namespace game
