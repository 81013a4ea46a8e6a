// The table, the message box and the two text styles. Halves are integer halves throughout.
#include "app/drawing.h"

#include <string>
#include <utility>

#include "app/main_loop.h"
#include "app/preferences.h"
#include "app/resources.h"
#include "boxes/tidy.h"
#include "kit/kit.h"
#include "model/board.h"

namespace game {

// Clears to the table colour, then draws each visible piece in gz's order, 1 to gtot, so a piece
// later in gz is drawn over earlier ones.
void display() {
  kit::SetClsColor(gred, green, gblue);
  kit::Cls();
  for (int i = 1; i <= gtot; ++i) {
    const piece_type& p = gpiece[gz[i]];
    if (p.visible != 0) draw_piece(p);
  }
  // The tidy counter is drawn only while its count is positive.
  if (gtidy.k > 0) number_display(gtidy.k, gtidy.x, gtidy.y);
  start_message();
}

void draw_piece(const piece_type& p) {
  if (!p.img) return;
  // Quarter turns become degrees (a = 3 gives 270). The rotation is reset afterwards so later
  // drawing is not turned.
  kit::SetRotation(p.a * 90.0f);
  kit::DrawImage(p.img, p.x, p.y);
  kit::SetRotation(0);
}

void start_message() {
  if (ghelp_popup != 0 && gstart_message != 0) message("press H at any time for Help", 0, 0.5f);
}

// An empty text shows gmessage, and y = 0 centres the box vertically.
void message(const std::string& text, int y, float alpha) {
  const std::string& t = text.empty() ? gmessage : text;
  int blend = kit::GetBlend();
  kit::SetImageFont(gfont1);
  int w = kit::TextWidth(t);
  int h = kit::TextHeight(t);
  int sw = kit::GraphicsWidth();
  if (y == 0) y = kit::GraphicsHeight() / 2;
  // With a text 100 wide on an 800-wide screen, left is 350. The 12-pixel outer rectangle shows as
  // a 2-pixel frame around the 10-pixel fill.
  int left = sw / 2 - w / 2;
  int top = y - h / 2;

  kit::SetBlend(kit::ALPHABLEND);
  kit::SetAlpha(alpha);
  kit::SetColor(64, 64, 255);
  kit::DrawRect(left - 12, top - 12, w + 24, h + 24);
  // Only an alpha of exactly 1.0 gets the dark fill; any other alpha gets the cyan one.
  if (alpha == 1.0f) {
    kit::SetColor(0, 0, 128);
  } else {
    kit::SetColor(0, 255, 255);
  }
  kit::DrawRect(left - 10, top - 10, w + 20, h + 20);

  kit::SetAlpha(1.0f);
  kit::SetColor(0, 0, 0);
  // The black copy one pixel down-right is the text's shadow.
  kit::DrawText(t, left + 1, top + 1);
  kit::SetColor(255, 255, 192);
  kit::DrawText(t, left, top);
  kit::SetColor(255, 255, 255);
  kit::SetBlend(blend);
}

void please_wait(const std::string& text) {
  message(text, 0, 0.5f);
  // The message is drawn both before and after the flip.
  kit::Flip(1);
  message(text, 0, 0.5f);
}

void number_display(int n, int x, int y) {
  kit::SetImageFont(gfont1);
  std::string s = std::to_string(n);
  int w = kit::TextWidth(s);
  int h = kit::TextHeight(s);
  const int left = x - w / 2;
  const int top = y - h / 2;
  // The black outline: the number 2 pixels off on each diagonal.
  kit::SetColor(0, 0, 0);
  for (const auto& [dx, dy] : {std::pair{-2, -2}, {2, 2}, {-2, 2}, {2, -2}}) kit::DrawText(s, left + dx, top + dy);
  kit::SetColor(255, 255, 255);
  kit::DrawText(s, left, top);
}

void text_aa(const std::string& text, int x, int y, int centre_x, int centre_y, int shadow) {
  int blend = kit::GetBlend();
  kit::SetBlend(kit::ALPHABLEND);
  // Centring subtracts half the text's width or height.
  int dx = centre_x ? kit::TextWidth(text) / 2 : 0;
  int dy = centre_y ? kit::TextHeight(text) / 2 : 0;
  // The shadow is drawn 2 pixels down-right, near-black at half alpha, and the caller's colour is
  // restored afterwards.
  if (shadow) {
    int r, g, b;
    kit::GetColor(r, g, b);
    kit::SetColor(8, 8, 8);
    kit::SetAlpha(0.5f);
    kit::DrawText(text, x + 2 - dx, y + 2 - dy);
    kit::SetColor(r, g, b);
  }
  kit::SetAlpha(1.0f);
  kit::DrawText(text, x - dx, y - dy);
  kit::SetBlend(blend);
}

}  // namespace game
