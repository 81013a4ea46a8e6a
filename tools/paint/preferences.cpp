// The preference panel and its buttons. The game draws a yes and a no button on each of the seven
// rows where the screen geometry puts them, so that part of the panel is left plain; the accept
// and cancel buttons fill the areas that answer clicks.
#include <tuple>
#include <vector>

#include "canvas.h"
#include "lettering.h"
#include "picture_files.h"
#include "pictures.h"
#include "screens/screen_geometry.h"
#include "widgets.h"

namespace paint {

namespace {

constexpr int kWidth = 560;
constexpr int kHeight = 490;
using geometry::kPreferAccept;
using geometry::kPreferCancel;
using geometry::kPreferFirstRowY;
using geometry::kPreferGap;
using geometry::kPreferRows;
using geometry::kPreferRowStep;
using geometry::kPreferYesX;

constexpr int kButtonWidth = 56;
constexpr int kButtonHeight = 30;

kit::Pixmap draw_panel() {
  const char* labels[] = {
      "Auto help: a free click opens help",
      "Start in the large mode, 1024 x 768",
      "Sound and music",
      "Start in a window",
      "Show the start hint about Help",
      "Say \"jigsaw saved\" after a save",
      "Keep this table colour for new puzzles",
  };
  kit::Pixmap canvas = new_canvas(kWidth, kHeight, kNavy);
  panel(canvas);
  std::vector<Line> lines;
  lines.push_back({"Preferences", 26, 9, Face::Bold, 22, kGold, Align::Left, true});
  lines.push_back({"yes", kPreferYesX + kButtonWidth / 2, 18, Face::Regular, 12, kSoft, Align::Centre, false});
  lines.push_back(
      {"no", kPreferYesX + kPreferGap + kButtonWidth / 2, 18, Face::Regular, 12, kSoft, Align::Centre, false});
  for (int row = 0; row < kPreferRows; ++row) {
    const int y = kPreferFirstRowY + row * kPreferRowStep;
    const int size = fitting_size(labels[row], Face::Regular, 17, 12, 370 - 26);
    lines.push_back({labels[row], 26, centred_top(float(y), kButtonHeight, Face::Regular, size), Face::Regular, size,
                     kCream, Align::Left, true});
    if (row < kPreferRows - 1) fill_rect(canvas, 20, y + kButtonHeight + 12, kWidth - 40, 1, kNavyStripe);
  }
  fill_rect(canvas, 20, 428, kWidth - 40, 2, kGoldDark);
  // Each button one pixel inside its area.
  for (const auto& [area, look, label, size] :
       {std::tuple{kPreferAccept, yes_look(), "OK", 16}, std::tuple{kPreferCancel, no_look(), "Cancel", 15}}) {
    button(canvas, lines, area.x1 + 1, area.y1 + 1, area.x2 - area.x1 - 1, area.y2 - area.y1 - 1, look, label, size);
  }
  return letter(canvas, lines);
}

// A yes or no button as the game draws it over the panel's body; its corners take the body's colour.
kit::Pixmap draw_choice(const ButtonLook& look, const std::string& label) {
  kit::Pixmap canvas = new_canvas(kButtonWidth, kButtonHeight, kNavy);
  std::vector<Line> lines;
  button(canvas, lines, 0, 0, kButtonWidth, kButtonHeight, look, label, 15);
  return letter(canvas, lines);
}

}  // namespace

bool paint_preferences(const std::string& images) {
  struct Made {
    const char* file;
    kit::Pixmap picture;
  };
  const Made made[] = {
      {"prefer.png", draw_panel()},
      {"yes.png", draw_choice(yes_look(), "Yes")},
      {"no.png", draw_choice(no_look(), "No")},
      {"yes_grey.png", draw_choice(grey_look(), "Yes")},
      {"no_grey.png", draw_choice(grey_look(), "No")},
  };
  for (const Made& m : made)
    if (!save_lettered(m.picture, images, m.file)) return false;
  return true;
}

}  // namespace paint
