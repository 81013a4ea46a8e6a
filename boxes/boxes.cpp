// The switches that show a box's pieces on the table, and hiding everything.
#include "boxes/boxes.h"

#include "model/board.h"
#include "model/box_contents.h"

namespace game {

// Shows the current box's loose pieces on the table and marks the box as shown.
void box_visible() {
  if (gbox < 1 || gbox > 5) return;
  for (int k = 1; k <= gtot; k++) {
    if (gpiece[k].gp == 0 && gpiece[k].box == gbox) show_piece(k, 1);
  }
  show_box(gbox, 1);
}

// Gives every box's loose pieces the box's shown flag; the carried piece always stays on show.
void boxes_visible() {
  for (int k = 1; k <= gtot; k++) {
    const int b = gpiece[k].box;
    if (gpiece[k].gp == 0 && b >= 1 && b <= 5) show_piece(k, gbox_vis[b]);
  }
  if (gmov > 0 && gmov <= gtot) show_piece(gmov, 1);
}

// Hides every piece and switches every show flag off.
void zap() {
  for (int k = 1; k <= gtot; k++) show_piece(k, 0);
  set_show_switches(0);
}

}  // namespace game
