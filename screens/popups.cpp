// The confirmation pop-ups: drawn over every screen, answered by a click, closed by other keys.
// Also the centred picture with its drop shadow that help and preferences share.
#include "screens/popups.h"

#include "app/main_loop.h"
#include "app/resources.h"
#include "model/board.h"
#include "model/dealing.h"
#include "play/picking.h"

namespace game {

namespace {

struct popup_type {
  const char* letter;
  int key;  // the key that opens it, which does not close it
  const kit::Image* image;
  // What yes does. Fetching the puzzle in progress comes with restoring; until then yes on "="
  // only closes the pop-up.
  void (*yes)();
  int yes_x1, yes_y1, yes_x2, yes_y2;  // relative to the picture's corner
};

const popup_type kPopups[] = {
    {"D", 'D', &gdo_new_img, dont_look_first, 154, 68, 239, 99},
    {"Q", 'Q', &gquick_pick_img, quick_pick, 154, 68, 239, 99},
    {"R", 'R', &greload_img, reload, 154, 68, 239, 99},
    {"=", kit::KEY_EQUALS, &gfetch_img, nullptr, 154, 68, 239, 99},
    {"X", kit::KEY_ESCAPE, &gexit_img, end_program, 149, 29, 226, 79},
};

const popup_type* popup_on_show() {
  for (const popup_type& p : kPopups) {
    if (gpop == p.letter) return &p;
  }
  return nullptr;
}

// The corner at which centre_draw puts the image.
void centre_corner(const kit::Image& image, int& x, int& y) {
  const int w = image ? kit::ImageWidth(image) : 0;
  const int h = image ? kit::ImageHeight(image) : 0;
  x = (kit::GraphicsWidth() - w) / 2;
  y = (kit::GraphicsHeight() - h) / 2;
}

}  // namespace

// Draws the pop-up on show, if any, centred with its shadow.
void pop_display() {
  const popup_type* p = popup_on_show();
  if (p == nullptr) return;
  centre_draw(*p->image, 1);
}

// A click while a pop-up is on show goes to the pop-up alone: yes runs its action, and the
// pop-up closes wherever the click was.
void pop_check() {
  const popup_type* p = popup_on_show();
  if (p == nullptr) return;
  gleft_click = 0;
  if (cmouse_in(*p->image, p->yes_x1, p->yes_y1, p->yes_x2, p->yes_y2) && p->yes) p->yes();
  gpop = "";
}

// Y answers yes to the pop-up on show. The quit pop-up is left to a click or a second Esc.
void pop_yes() {
  const popup_type* p = popup_on_show();
  if (p == nullptr || gpop == "X") return;
  gpop = "";
  if (p->yes) p->yes();
}

// Any key but the pop-up's own closes it.
void pop_key(int key) {
  const popup_type* p = popup_on_show();
  if (p != nullptr && key != p->key) gpop = "";
}

// Draws the image centred on the screen; with shadow, a half-transparent black copy lies 7 pixels
// down and to the right of it.
void centre_draw(const kit::Image& image, int shadow) {
  if (!image) return;
  int x = 0, y = 0;
  centre_corner(image, x, y);
  if (shadow != 0) {
    const int blend = kit::GetBlend();
    kit::SetBlend(kit::ALPHABLEND);
    kit::SetAlpha(0.5f);
    kit::SetColor(0, 0, 0);
    kit::DrawImage(image, x + 7, y + 7);
    kit::SetColor(255, 255, 255);
    kit::SetAlpha(1.0f);
    kit::SetBlend(blend);
  }
  kit::DrawImage(image, x, y);
}

// 1 when the live pointer lies in the rectangle given relative to the centred image's corner.
int cmouse_in(const kit::Image& image, int x1, int y1, int x2, int y2) {
  int x = 0, y = 0;
  centre_corner(image, x, y);
  return mouse_in(x + x1, y + y1, x + x2, y + y2);
}

}  // namespace game
