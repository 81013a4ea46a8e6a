// The desktop icon: the game's piece emblem on its navy, drawn at each size desktops ask for.
#include "canvas.h"
#include "picture_files.h"
#include "pictures.h"
#include "widgets.h"

namespace paint {

namespace {

bool paint_icon(int size, const std::string& path) {
  kit::Pixmap canvas = new_canvas(size, size, kNavy);
  const float middle = size / 2.0f;
  piece_emblem(canvas, middle, middle, middle - size * 6 / 128.0f, kGold);
  return save_png(canvas, path);
}

}  // namespace

bool paint_icons(const std::string& folder) {
  for (int size : kIconSizes) {
    const std::string apps = folder + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
    if (!kit::CreateDir(apps, true) || !paint_icon(size, apps + "/kovrune.png")) return false;
  }
  return true;
}

}  // namespace paint
