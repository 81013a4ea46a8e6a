// The table: finding, picking up, carrying and stacking pieces; the preview picture and swatch.
#pragma once

namespace game {

void jigsaw();
int mouse_on_piece(int k);
int which();
void jigsaw_left_click();
void move_one_to_top(int k);
void move_to_top(int k);
void carry_draw();
int mouse_in(int x1, int y1, int x2, int y2);
void picture();
void swatch();

}  // namespace game
