// Showing and hiding the border, the joined and the loose pieces, and two ways of arranging
// pieces: the border out to the screen's sides, and piece 1 home.
#include "play/visibility.h"

#include "kit/kit.h"
#include "model/board.h"
#include "model/box_contents.h"
#include "play/joining.h"

namespace game {

namespace {

void set_group_visible(int g, int v) {
  for (int j = 1; j <= gtot; j++) {
    if (gpiece[j].gp == g) show_piece(j, v);
  }
}

// One distance from a side of the screen for the border bands: 58, 87, 116 or 145 pixels.
int band() { return 29 * kit::Rand(2, 5); }

}  // namespace

// Shows the border pieces when piece 1 is hidden, hides them when it is shown; a border piece's
// group goes with it.
void edge() {
  if (gtot < 1) return;
  const int v = gpiece[1].visible == 0 ? 1 : 0;
  for (int k = 1; k <= gtot; k++) {
    if (gpiece[k].edge == 0) continue;
    show_piece(k, v);
    if (gpiece[k].gp > 0) set_group_visible(gpiece[k].gp, v);
  }
}

// Joined pieces off the border follow the group switch.
void groups_vis() {
  for (int k = 1; k <= gtot; k++) {
    if (gpiece[k].gp > 0 && gpiece[k].edge == 0) show_piece(k, group_vis);
  }
}

// Loose pieces off the border and outside the boxes follow the orphan switch.
void orphan() {
  for (int k = 1; k <= gtot; k++) {
    const piece_type& p = gpiece[k];
    if (p.gp <= 0 && p.box <= 0 && p.edge == 0) show_piece(k, gorphan_vis);
  }
}

// Pushes the border pieces out into bands along the sides of the screen, unless pieces 1 and 2
// are already joined up.
void just() {
  if (gtot < 1) return;
  if (gtot >= 2 && close(gpiece[1], gpiece[2])) return;
  const int width = kit::GraphicsWidth();
  const int height = kit::GraphicsHeight();
  for (int r = 1; r <= gnr; r++) {
    for (int c = 1; c <= gnc; c++) {
      const int k = num(r, c);
      if (k < 1 || k > gtot) continue;
      int x = gpiece[k].x, y = gpiece[k].y;
      if (r == 1) y = band();
      if (c == 1) x = band();
      if (r == gnr) y = height - band();
      if (c == gnc) x = width - band();
      place_piece(k, x, y);
    }
  }
}

// Piece 1 goes home upright, and its group with it.
void move() {
  if (gtot < 1) return;
  home_piece(1);
  align(1);
}

void all() {
  for (int i = 1; i <= gtot; ++i) show_piece(i, 1);
  set_show_switches(1);
}

}  // namespace game
