// The box screen: the open box's strip along the top, the loose pieces below it, the box label
// and the button back to the table.
#pragma once

#include "kit/kit.h"

namespace game {

// Where the button back to the table is drawn, its top-left corner.
inline constexpr int gjx = 7;
inline constexpr int gjy = 41;

// 1 when an opaque pixel of the image, drawn at (x, y) turned by a quarter turns, lies under the
// pointer (g_mx, g_my).
int mouse_on_img(const kit::Image& img, int x, int y, int a);
// Draws the whole box screen and records where each of the box's pieces was drawn in the strip.
void box_display();
// A left click on a piece: out of the strip into the loose-piece list, or from the list into the
// current box. 1 when a piece moved.
int box_which();
// The box screen's work in one pass of the main loop: drawing, the preview picture, the button,
// the label, moving pieces and turning them. True when the player clicked the button back to the
// table (the box screen's pieces are then shown again on it).
bool box1();

}  // namespace game
