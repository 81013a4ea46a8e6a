// The box screen's pictures: the top bar that frames the strip of the open box (drawn at (70, 5);
// the strip's pieces fill (76, 11), 712 or 936 wide and 58 high, so the bar's window starts 6
// pixels in), and the button back to the table, drawn at (7, 41).
#include <vector>

#include "canvas.h"
#include "lettering.h"
#include "picture_files.h"
#include "pictures.h"
#include "widgets.h"

namespace paint {

namespace {

constexpr int kBorder = 6;
constexpr int kStripHeight = 58;

// Masked: pure black around the rounded corners is transparent.
kit::Pixmap draw_bar(int strip_width) {
  const int w = strip_width + 2 * kBorder;
  const int h = kStripHeight + 2 * kBorder;
  kit::Pixmap canvas = new_canvas(w, h, kBlack);
  fill_round_rect(canvas, 0, 0, float(w), float(h), 9, kNavyDeep);
  fill_round_rect_gradient(canvas, 1, 1, float(w - 2), float(h - 2), 8, kSteelLight, kSteel);
  fill_round_rect(canvas, 4, 4, float(w - 8), float(h - 8), 4, kGold);
  fill_rect(canvas, kBorder - 1, kBorder - 1, strip_width + 2, kStripHeight + 2, kGoldDark);
  // The window: a neutral dark ground, a shade deeper along its top edge.
  for (int y = 0; y < kStripHeight; ++y) {
    const float shade = y < 6 ? float(6 - y) / 6.0f : 0.0f;
    fill_rect(canvas, kBorder, kBorder + y, strip_width, 1, mix(kWindow, kNavyDeep, 0.6f * shade));
  }
  return canvas;
}

kit::Pixmap draw_table_button() {
  kit::Pixmap canvas = new_canvas(60, 30, kNavyDeep);
  std::vector<Line> lines;
  button(canvas, lines, 0, 0, 60, 30, steel_look(), "Table", 14);
  // Square corners: the button stands on any table colour, so its corners are its own edge colour.
  return letter(canvas, lines);
}

}  // namespace

bool paint_box_screen(const std::string& images) {
  if (!save_png(draw_bar(712), images + "box.png")) return false;
  if (!save_png(draw_bar(936), images + "boxf.png")) return false;
  return save_lettered(draw_table_button(), images, "jigsaw.png");
}

}  // namespace paint
