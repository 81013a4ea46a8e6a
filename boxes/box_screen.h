// The box screen: the open box's strip along the top, the loose pieces below it, the box label
// and the button back to the table.
#pragma once

#include "kit/kit.h"
#include "state/game_state.h"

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
// What the box screen did with a left click.
enum class box_click {
  none,           // nothing there: the loop settles the click
  taken,          // the preview picture, the label or a piece took it
  back_to_table,  // the button back to the table, whose pieces are shown again
};
// The box screen's work in one pass of the main loop with the pass's clicks: drawing, the preview
// picture, the button, the label, moving pieces and turning them.
box_click box1(const click_type& click);

}  // namespace game
