// The box screen. The strip along the top shows the current box's pieces, packed 2 pixels apart
// or, when they do not fit, spread evenly; below it the loose pieces lie in rows. A click moves a
// piece between the two, a right click turns it, a click on the label opens the next box and the
// button goes back to the table. A piece reacts only where it is drawn: in the strip's window or
// in the list's area below the top bar.
#include "boxes/box_screen.h"

#include <string>

#include "boxes/box_lists.h"
#include "boxes/boxes.h"
#include "kit/kit.h"
#include "model/board.h"
#include "model/box_contents.h"
#include "play/picking.h"
#include "shell/display_modes.h"
#include "shell/messages.h"
#include "shell/resources.h"
#include "shell/table_drawing.h"
#include "state/game_state.h"

namespace game {

namespace {

// The top bar's corner; the strip's window inside it, its first centre and the centres' row.
constexpr int kBarX = 70, kBarY = 5;
constexpr int kStripLeft = 76, kStripTop = 11, kStripHeight = 58;
constexpr int kStripFirstX = 105, kStripY = 40;
// The loose pieces are drawn below this line.
constexpr int kListTop = 77;
// The box label, both corners included, and where its text starts.
constexpr int kLabelLeft = 3, kLabelTop = 5, kLabelRight = 68, kLabelBottom = 36;
constexpr int kLabelTextX = 8, kLabelTextY = 5;

struct colour {
  int r, g, b;
};
// The label's colour for boxes 1 to 5.
constexpr colour kBoxColour[6] = {{0, 0, 0}, {0, 0, 128}, {0, 128, 0}, {128, 0, 0}, {0, 128, 128}, {128, 128, 0}};

int strip_width() { return gfull_screen == 1 ? 936 : 712; }

bool pointer_in_strip() {
  return g_mx >= kStripLeft && g_mx < kStripLeft + strip_width() && g_my >= kStripTop &&
         g_my < kStripTop + kStripHeight;
}

bool pointer_in_list() { return g_my >= kListTop && g_my < kit::GraphicsHeight(); }

bool hits(const pce_type& place) {
  const piece_type& p = gpiece[place.n];
  return mouse_on_img(p.img, place.x, place.y, p.a) == 1;
}

// The current box's slot whose piece lies under the pointer, searched from the last drawn, so
// that on a crowded strip the piece on top wins; 0 for none.
int strip_slot_hit() {
  if (!pointer_in_strip()) return 0;
  for (int i = gbox_pce_n[gbox]; i >= 1; --i) {
    if (hits(gbox_pce[gbox][i])) return i;
  }
  return 0;
}

// The loose-piece entry under the pointer, searched from the last drawn, 0 for none.
int list_entry_hit() {
  if (!pointer_in_list()) return 0;
  for (int j = gord_pce_n; j >= 1; --j) {
    const int n = gord_pce[j].n;
    if (n >= 1 && n <= gtot && hits(gord_pce[j])) return j;
  }
  return 0;
}

void draw_label() {
  kit::SetColor(0, 0, 0);
  kit::DrawRect(kLabelLeft, kLabelTop, 65, 31);
  const colour& c = kBoxColour[gbox];
  kit::SetColor(c.r, c.g, c.b);
  kit::DrawRect(kLabelLeft + 1, kLabelTop + 1, 63, 29);
  kit::SetImageFont(gfont1);
  kit::SetColor(255, 255, 255);
  text_aa("Box " + std::to_string(gbox), kLabelTextX, kLabelTextY, 0, 0, 1);
}

// The box's pieces in the strip, packed when their widths fit it and spread evenly when not; each
// slot keeps where its piece was drawn, for the clicks.
void draw_strip() {
  const int n = gbox_pce_n[gbox];
  if (n <= 0) return;
  kit::SetViewport(kStripLeft, kStripTop, strip_width(), kStripHeight);
  int total = 0;
  for (int i = 1; i <= n; ++i) total += gpiece[gbox_pce[gbox][i].n].wd + 2;
  const bool spread = total > strip_width();
  const int step = (kit::GraphicsWidth() - 111) / n;
  int x = kStripFirstX;
  for (int i = 1; i <= n; ++i) {
    const piece_type& p = gpiece[gbox_pce[gbox][i].n];
    set_slot_place(i, x, kStripY);
    draw_piece_at(p, x, kStripY);
    x += spread ? step : p.wd + 2;
  }
}

void draw_list() {
  kit::SetViewport(0, kListTop, kit::GraphicsWidth(), kit::GraphicsHeight() - kListTop);
  for (int j = 1; j <= gord_pce_n; ++j) {
    const pce_type& entry = gord_pce[j];
    if (entry.n >= 1 && entry.n <= gtot) draw_piece_at(gpiece[entry.n], entry.x, entry.y);
  }
}

// The left click the preview picture left: the button, the label, then the pieces.
box_click box_left_click() {
  const int bw = kit::ImageWidth(gjigsaw_img), bh = kit::ImageHeight(gjigsaw_img);
  if (mouse_in(gjx, gjy, gjx + bw, gjy + bh) == 1) {
    box_visible();
    return box_click::back_to_table;
  }
  if (mouse_in(kLabelLeft, kLabelTop, kLabelRight, kLabelBottom) == 1) {
    box_inc();
    return box_click::taken;
  }
  if (box_which() == 1) {
    gord_k = 0;  // the pile's count has been seen
    return box_click::taken;
  }
  return box_click::none;
}

// A right click turns the piece under the pointer a quarter turn, in the strip or in the list.
void box_right_click() {
  int k = 0;
  if (const int i = strip_slot_hit()) {
    k = gbox_pce[gbox][i].n;
  } else if (const int j = list_entry_hit()) {
    k = gord_pce[j].n;
  }
  if (k > 0) turn_piece(k, (gpiece[k].a + 1) % 4);
}

}  // namespace

int mouse_on_img(const kit::Image& img, int x, int y, int a) {
  if (!img || !gwhite) return 0;
  kit::SetRotation(a * 90.0f);
  const int hit = kit::ImagesCollide(img, x, y, 0, gwhite, g_mx, g_my, 0);
  kit::SetRotation(0);
  return hit ? 1 : 0;
}

void box_display() {
  const int w = kit::GraphicsWidth();
  const int h = kit::GraphicsHeight();
  kit::SetClsColor(gred, green, gblue);
  kit::Cls();
  kit::SetColor(255, 255, 255);
  kit::DrawImage(gfull_screen == 1 ? gboxf_img : gbox_img, kBarX, kBarY);
  kit::DrawImage(gjigsaw_img, gjx, gjy);
  draw_label();
  draw_strip();
  draw_list();
  if (gord_k > 0) number_display(gord_k, w - 29, h - 29);
  kit::SetViewport(0, 0, w, h);
}

int box_which() {
  if (const int i = strip_slot_hit()) {
    box_take_out(i);
    return 1;
  }
  if (const int j = list_entry_hit()) {
    box_put_in(j);
    return 1;
  }
  return 0;
}

box_click box1(const click_type& click) {
  box_display();
  draw_preview_picture();
  box_click left = box_click::none;
  if (click.left == 1) left = picture() ? box_click::taken : box_left_click();
  if (click.right == 1) box_right_click();
  return left;
}

}  // namespace game
