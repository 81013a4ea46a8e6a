// The desktop icon: the game's piece emblem on its navy.
#include "canvas.h"
#include "picture_files.h"
#include "pictures.h"
#include "widgets.h"

namespace paint {

bool paint_icon(const std::string& path) {
  constexpr int kSize = 128;
  kit::Pixmap canvas = new_canvas(kSize, kSize, kNavy);
  piece_emblem(canvas, kSize / 2.0f, kSize / 2.0f, kSize / 2.0f - 6, kGold);
  return save_png(canvas, path);
}

}  // namespace paint
