// The pointer, the one-pixel probe and the colour swatch.
#include <vector>

#include "canvas.h"
#include "picture_files.h"
#include "pictures.h"

namespace paint {

namespace {

// An arrow pointer with its tip on the top-left pixel: white with a dark outline, so that it
// shows on any table; around it pure black, which the game makes transparent.
kit::Pixmap draw_pointer() {
  const std::vector<Point> arrow = {{0.5f, 0.5f},   {0.5f, 19},    {5, 14.5f}, {8.2f, 21.5f},
                                    {11.2f, 20.2f}, {8.2f, 13.2f}, {14, 13.2f}};
  kit::Pixmap canvas = new_canvas(18, 24, kBlack);
  const Rgb outline = {28, 28, 34};
  fill_shape(
      canvas, 0, 0, 17, 23, [&](float x, float y) { return polygon_distance(x, y, arrow) - 1.1f; },
      [&](float, float) { return outline; });
  fill_shape(
      canvas, 0, 0, 17, 23, [&](float x, float y) { return polygon_distance(x, y, arrow) + 0.6f; },
      [&](float, float) { return kWhite; });
  return canvas;
}

// Flat cells of table colours, touching, with no black anywhere: every pixel is a colour the
// player may pick for the table.
kit::Pixmap draw_swatch() {
  // Each row of the swatch on two lines, four cells each.
  // clang-format off
  const Rgb colours[4][8] = {
      {{34, 94, 60}, {46, 120, 80}, {74, 142, 98}, {120, 160, 96},
       {32, 100, 100}, {52, 132, 140}, {98, 152, 128}, {62, 82, 52}},
      {{30, 50, 90}, {44, 80, 132}, {72, 112, 162}, {112, 150, 192},
       {152, 182, 212}, {62, 70, 112}, {92, 90, 142}, {40, 62, 72}},
      {{112, 40, 44}, {152, 72, 52}, {122, 82, 52}, {162, 112, 72},
       {202, 162, 112}, {222, 204, 164}, {182, 122, 132}, {112, 72, 102}},
      {{32, 32, 36}, {62, 62, 66}, {100, 100, 104}, {140, 140, 144},
       {180, 180, 184}, {222, 222, 224}, {246, 244, 238}, {92, 82, 72}},
  };
  // clang-format on
  constexpr int kCellWidth = 22;
  constexpr int kCellHeight = 30;
  kit::Pixmap canvas = new_canvas(8 * kCellWidth, 4 * kCellHeight, colours[0][0]);
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 8; ++col)
      fill_rect(canvas, col * kCellWidth, row * kCellHeight, kCellWidth, kCellHeight, colours[row][col]);
  return canvas;
}

}  // namespace

bool paint_small_pictures(const std::string& images) {
  return save_bmp(draw_pointer(), images + "pointer.bmp") && save_bmp(new_canvas(1, 1, kWhite), images + "white.bmp") &&
         save_bmp(draw_swatch(), images + "swatch.bmp");
}

}  // namespace paint
