// The page arrows of the library pages (85 × 41, the area the game answers clicks in) and the
// kill cross over a 98 × 74 thumbnail slot. Both are masked: pure black is transparent.
#include <vector>

#include "canvas.h"
#include "picture_files.h"
#include "pictures.h"
#include "screens/screen_geometry.h"
#include "widgets.h"

namespace paint {

namespace {

using geometry::kArrowHeight;
using geometry::kArrowWidth;

// The glyph, a triangle with a bar on its far side for "|<" and ">|", centred on (cx, cy).
void draw_glyph(const kit::Pixmap& canvas, const std::string& glyph, float cx, float cy, Rgb c) {
  const bool left = glyph.find('<') != std::string::npos;
  const bool bar = glyph.size() == 2;
  const float depth = 15, half = 11, bar_width = 4, gap = 3;
  const float width = bar ? depth + gap + bar_width : depth;
  const float x0 = cx - width / 2;
  float tip = 0, base = 0, bar_x = 0;
  if (left) {
    bar_x = x0;
    tip = bar ? x0 + bar_width + gap : x0;
    base = tip + depth;
  } else {
    base = x0;
    tip = x0 + depth;
    bar_x = tip + gap;
  }
  fill_polygon(canvas, {{tip, cy}, {base, cy - half}, {base, cy + half}}, c);
  if (bar) fill_rect(canvas, int(bar_x), int(cy - half), int(bar_width), int(2 * half), c);
}

kit::Pixmap draw_arrow(const std::string& glyph) {
  kit::Pixmap canvas = new_canvas(kArrowWidth, kArrowHeight, kBlack);
  const float w = kArrowWidth, h = kArrowHeight;
  fill_round_rect(canvas, 0, 0, w, h, 10, kNavyDeep);
  fill_round_rect_gradient(canvas, 1, 1, w - 2, h - 2, 9, kGold, kGoldDark);
  fill_round_rect_gradient(canvas, 4, 4, w - 8, h - 8, 7, kSteel, kNavy);
  draw_glyph(canvas, glyph, w / 2 + 1, h / 2 + 1, kNavyDeep);  // its shadow
  draw_glyph(canvas, glyph, w / 2, h / 2, kGoldLight);
  return canvas;
}

kit::Pixmap draw_cross() {
  kit::Pixmap canvas = new_canvas(98, 74, kBlack);
  const Point a = {20, 14}, b = {78, 60}, c = {78, 14}, d = {20, 60};
  stroke(canvas, a, b, 24, kInk);
  stroke(canvas, c, d, 24, kInk);
  stroke(canvas, a, b, 17, kKill);
  stroke(canvas, c, d, 17, kKill);
  // A light edge along the strokes' upper sides.
  stroke(canvas, {a.x + 1, a.y - 3}, {b.x + 1, b.y - 3}, 4, mix(kKill, kWhite, 0.35f));
  stroke(canvas, {c.x - 1, c.y - 3}, {d.x - 1, d.y - 3}, 4, mix(kKill, kWhite, 0.35f));
  return canvas;
}

}  // namespace

bool paint_page_marks(const std::string& images) {
  const char* glyphs[] = {"", "|<", "<", ">", ">|"};
  for (int n = 1; n <= 4; ++n)
    if (!save_png(draw_arrow(glyphs[n]), images + "arrow" + std::to_string(n) + ".png")) return false;
  return save_png(draw_cross(), images + "cross.png");
}

}  // namespace paint
