/*
 * Sets text over canvas pictures through the kit's screen. start_lettering must run first: it
 * stores the font paths and opens the display. Fonts load on first use and stay cached by face and
 * size, and every measure or draw selects its font first, since the kit keeps one current font.
 * letter clears the back buffer, draws the canvas and then each line over it, grabs the screen and
 * crops it back to the canvas size.
 */
#include "lettering.h"

#include <map>
#include <utility>

#include "canvas.h"

namespace paint {

namespace {

// Large enough for every picture: the large box bar and the table's help page.
constexpr int kScreenWidth = kit::kLargeWidth;
constexpr int kScreenHeight = kit::kLargeHeight;

std::string gRegularFont;
std::string gBoldFont;
std::map<std::pair<Face, int>, kit::Font> gFonts;

// A cache hit returns the stored font; a miss loads it from the face's path and keeps it under
// that face and size.
const kit::Font& font_of(Face face, int size) {
  auto found = gFonts.find({face, size});
  if (found != gFonts.end()) return found->second;
  const std::string& path = face == Face::Bold ? gBoldFont : gRegularFont;
  return gFonts[{face, size}] = kit::LoadImageFont(path, size, kit::SMOOTHFONT);
}

void draw_line(const Line& line) {
  kit::SetImageFont(font_of(line.face, line.size));
  float x = line.x;
  if (line.align == Align::Centre) x -= float(kit::TextWidth(line.text)) / 2;
  // Truncates to a whole pixel: a centre at 100 with a text width of 41 gives 79.5, drawn at 79.
  x = float(int(x));
  if (line.shadow) {
    kit::SetColor(kInk.r, kInk.g, kInk.b);
    kit::SetAlpha(0.5f);
    kit::DrawText(line.text, x + 1, line.y + 1);
    kit::SetAlpha(1.0f);
  }
  kit::SetColor(line.colour.r, line.colour.g, line.colour.b);
  kit::DrawText(line.text, x, line.y);
}

}  // namespace

bool start_lettering(const std::string& regular_font, const std::string& bold_font) {
  gRegularFont = regular_font;
  gBoldFont = bold_font;
  kit::Graphics(kScreenWidth, kScreenHeight, 0);
  if (!kit::GraphicsOpen()) return false;
  return font_of(Face::Regular, 14) != nullptr && font_of(Face::Bold, 14) != nullptr;
}

int text_width(const std::string& text, Face face, int size) {
  kit::SetImageFont(font_of(face, size));
  return kit::TextWidth(text);
}

int text_height(Face face, int size) {
  kit::SetImageFont(font_of(face, size));
  return kit::TextHeight("X");
}

// Steps down one size at a time; when even smallest is still too wide, smallest is returned
// anyway.
int fitting_size(const std::string& text, Face face, int size, int smallest, int width) {
  while (size > smallest && text_width(text, face, size) > width) --size;
  return size;
}

float centred_top(float top, float height, Face face, int size) {
  // For example, top 10, height 30 and a text height of 12 give a top of 19.
  return float(int(top + (height - float(text_height(face, size))) / 2));
}

kit::Pixmap letter(const kit::Pixmap& canvas, const std::vector<Line>& lines) {
  kit::Image base = kit::LoadImage(canvas, 0);
  if (!base || canvas->width > kScreenWidth || canvas->height > kScreenHeight) return nullptr;
  kit::SetClsColor(0, 0, 0);
  kit::Cls();
  kit::SetBlend(kit::ALPHABLEND);
  kit::SetAlpha(1.0f);
  kit::SetColor(255, 255, 255);
  kit::DrawImage(base, 0, 0);
  for (const Line& line : lines) draw_line(line);
  kit::SetColor(255, 255, 255);
  kit::Pixmap screen = kit::GrabScreen();
  if (!screen) return nullptr;
  return crop(screen, 0, 0, canvas->width, canvas->height);
}

}  // namespace paint
