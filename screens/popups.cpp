// The confirmation pop-ups: drawn over every screen, closed by any key but their own.
// Also the centred picture with its drop shadow that help and preferences share.
#include "screens/popups.h"

#include <algorithm>
#include <vector>

#include "kit/kit.h"
#include "play/picking.h"
#include "screens/screen_geometry.h"
#include "shell/resources.h"
#include "state/game_state.h"

namespace game {

popup gpop;
std::string gpop_line;

namespace {

constexpr geometry::area kNoYes = {0, 0, -1, -1};
// The cream of the lettering on the pictures' navy panels.
constexpr int kLineColour[3] = {246, 240, 224};

struct popup_type {
  popup pop;
  int key;  // the key that opens it, which does not close it
  const kit::Image* image;
  geometry::area yes;
};

const popup_type kPopups[] = {
    {popup::D, 'D', &gdo_new_img, geometry::kPopupYes},
    {popup::Q, 'Q', &gquick_pick_img, geometry::kPopupYes},
    {popup::R, 'R', &greload_img, geometry::kPopupYes},
    {popup::fetch, kit::KEY_EQUALS, &gfetch_img, geometry::kPopupYes},
    {popup::K, 'K', &gkill_img, geometry::kPopupYes},
    {popup::X, kit::KEY_ESCAPE, &gexit_img, geometry::kQuitYes},
    {popup::sizes, 0, &ghow_many_img, kNoYes},  // answered by its size buttons
    {popup::leave_table, 0, &gleave_img, geometry::kPopupYes},
    {popup::easy_deal, 'V', &geasy_deal_img, geometry::kPopupYes},
    {popup::replay, '7', &greplay_img, geometry::kPopupYes},
    {popup::replace_save, 'S', &greplace_save_img, geometry::kPopupYes},
    {popup::restore_table, 0, &grestore_table_img, geometry::kPopupYes},
};

bool has_line(popup pop) { return pop == popup::K || pop == popup::replace_save; }

const popup_type* popup_on_show() {
  for (const popup_type& p : kPopups) {
    if (gpop == p.pop) return &p;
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

// The lines (gpop_line, split at "\n") the game writes into the band its picture leaves plain,
// each centred there, in the colour and size of the other questions' second line.
void write_pop_line(const kit::Image& image) {
  if (!image || gpop_line.empty()) return;
  int x = 0, y = 0;
  centre_corner(image, x, y);
  const geometry::area& band = geometry::kPopupLine;
  kit::SetImageFont(gfont2);
  std::vector<std::string> lines;
  for (size_t from = 0, end = 0; from <= gpop_line.size(); from = end + 1) {
    end = std::min(gpop_line.find('\n', from), gpop_line.size());
    lines.push_back(gpop_line.substr(from, end - from));
  }
  const int height = kit::TextHeight(gpop_line.substr(0, gpop_line.find('\n')));
  int top = y + (band.y1 + band.y2 + 1 - height * static_cast<int>(lines.size())) / 2;
  kit::SetColor(kLineColour[0], kLineColour[1], kLineColour[2]);
  for (const std::string& line : lines) {
    kit::DrawText(line, x + (band.x1 + band.x2 + 1 - kit::TextWidth(line)) / 2, top);
    top += height;
  }
  kit::SetColor(255, 255, 255);
}

}  // namespace

void pop_display() {
  const popup_type* p = popup_on_show();
  if (p == nullptr) return;
  centre_draw(*p->image, 1);
  if (has_line(gpop)) write_pop_line(*p->image);
}

int pointer_on_pop_yes() {
  const popup_type* p = popup_on_show();
  if (p == nullptr) return 0;
  return cmouse_in(*p->image, p->yes.x1, p->yes.y1, p->yes.x2, p->yes.y2);
}

int pointer_on_size() {
  if (gpop != popup::sizes) return 0;
  for (int i = 0; i < geometry::kSizeCount; ++i) {
    const geometry::area& b = geometry::kSizeButtons[i];
    if (cmouse_in(ghow_many_img, b.x1, b.y1, b.x2, b.y2) == 1) return geometry::kSizePieces[i];
  }
  return 0;
}

void pop_up(popup pop, const std::string& line) {
  gpop = pop;
  if (has_line(pop)) gpop_line = line;
}

void pop_down() { gpop = popup::none; }

void pop_key(int key) {
  const popup_type* p = popup_on_show();
  if (p != nullptr && key != p->key) pop_down();
}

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

int cmouse_in(const kit::Image& image, int x1, int y1, int x2, int y2) {
  int x = 0, y = 0;
  centre_corner(image, x, y);
  return mouse_in(x + x1, y + y1, x + x2, y + y2);
}

}  // namespace game
