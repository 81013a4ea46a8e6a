// The table: finding the piece under the pointer, picking it up with its group, carrying it on
// top of everything and putting it down; the preview picture and the colour swatch.
#include "play/picking.h"

#include "kit/kit.h"
#include "model/board.h"
#include "play/joining.h"
#include "play/rotation.h"
#include "shell/resources.h"
#include "shell/table_drawing.h"
#include "state/game_state.h"

namespace game {

namespace {

// Shows and draws one carried piece.
void carry_draw_one(int k) {
  show_piece(k, 1);
  draw_piece(gpiece[k]);
}

// Calls act on piece k when it is loose, else on every member of its group in order of number.
template <typename Act>
void each_with(int k, Act act) {
  if (k < 1 || k > gtot) return;
  const int g = gpiece[k].gp;
  if (g == 0) {
    act(k);
    return;
  }
  for (int j = 1; j <= gtot; j++) {
    if (gpiece[j].gp == g) act(j);
  }
}

}  // namespace

// One pass of the table: put down, pick up or turn, then draw.
bool jigsaw(const click_type& click) {
  bool took = false;
  if (click.left == 1 && gmov != 0) {
    took = true;
    process();
    put_down();
  } else if (click.left == 1) {
    took = picture() || swatch() || jigsaw_left_click();
  }
  if (click.right == 1) turn_on_right_click();

  display();
  if (gswatch_visible == 1 && gswatch_img) kit::DrawImage(gswatch_img, gswatch_x, gswatch_y);
  draw_preview_picture();
  if (gmov != 0) carry_draw();
  return took;
}

// 1 when an opaque pixel of piece k, turned as it is drawn, lies under the pointer's probe.
int mouse_on_piece(int k) {
  if (k < 1 || k > gtot) return 0;
  const piece_type& p = gpiece[k];
  if (!p.img || !gwhite) return 0;
  kit::SetRotation(p.a * 90.0f);
  const int hit = kit::ImagesCollide(p.img, p.x, p.y, 0, gwhite, g_mx, g_my, 0);
  kit::SetRotation(0);
  return hit ? 1 : 0;
}

// The topmost piece on show under the pointer, 0 for none.
int which() {
  for (int i = gtot; i >= 1; i--) {
    const int k = gz[i];
    if (k < 1 || k > gtot) continue;
    if (gpiece[k].visible == 0) continue;
    if (mouse_on_piece(k)) return k;
  }
  return 0;
}

// Picks up the topmost piece under the pointer with its group; a finished puzzle stays whole.
bool jigsaw_left_click() {
  const int k = which();
  if (k == 0) return false;
  if (complete()) return false;
  pick_up(k, g_mx, g_my);
  move_to_top(k);
  hide_tidy_count();
  return true;
}

// Piece k, or its whole group in order of number, goes to the top of the drawing order.
void move_to_top(int k) { each_with(k, move_one_to_top); }

// Draws the carried piece, or every member of its group, over everything else.
void carry_draw() { each_with(gmov, carry_draw_one); }

// 1 when the live pointer lies in the rectangle, borders included. The kit reports the pointer
// in table pixels with y growing downward in a window and full screen alike.
int mouse_in(int x1, int y1, int x2, int y2) {
  const int x = kit::MouseX();
  const int y = kit::MouseY();
  return x >= x1 && x <= x2 && y >= y1 && y <= y2 ? 1 : 0;
}

// A click on the preview picture picks it up, or puts it down when it is carried.
bool picture() {
  if (gpic_visible != 1) return false;
  if (!mouse_in(gpic_x, gpic_y, gpic_x + gpic_w, gpic_y + gpic_h)) return false;
  if (gpic_carrying == 0) {
    pick_up_preview(g_mx, g_my);
  } else {
    put_down_preview();
  }
  return true;
}

// A click on the swatch gives the table the colour under the pointer.
bool swatch() {
  if (gswatch_visible != 1 || !gswatch_px) return false;
  const int px = g_mx - gswatch_x;
  const int py = g_my - gswatch_y;
  if (px < 0 || py < 0) return false;
  if (px >= kit::PixmapWidth(gswatch_px) || py >= kit::PixmapHeight(gswatch_px)) return false;
  const uint32_t c = kit::ReadPixel(gswatch_px, px, py);
  set_table_colour((c >> 16) & 255, (c >> 8) & 255, c & 255);
  return true;
}

}  // namespace game
