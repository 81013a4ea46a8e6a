// Lettering for the screen pictures, set by the kit's font renderer: the picture's shapes are put
// on the kit's back buffer, the text is drawn over them, and the result is read back.
#pragma once

#include <string>
#include <vector>

#include "kit/kit.h"
#include "palette.h"

namespace paint {

enum class Face { Regular, Bold };
enum class Align { Left, Centre };

// One line of text. With Align::Centre, x is the line's centre; y is always the top of the
// line box. A shadow is drawn one pixel down and right in kInk at half strength.
struct Line {
  std::string text;
  float x = 0;
  float y = 0;
  Face face = Face::Regular;
  int size = 14;
  Rgb colour = kCream;
  Align align = Align::Left;
  bool shadow = false;
};

// Opens the kit's display (headless when the caller set SDL_VIDEODRIVER=dummy) and keeps the
// font files. False when the display or either font cannot be opened.
bool start_lettering(const std::string& regular_font, const std::string& bold_font);

int text_width(const std::string& text, Face face, int size);
int text_height(Face face, int size);
// The largest size from size down to smallest at which the text is at most width wide.
int fitting_size(const std::string& text, Face face, int size, int smallest, int width);
// Top of a line box of that font that centres it in a box from top to top + height.
float centred_top(float top, float height, Face face, int size);

// The canvas with the lines drawn over it; nullptr when the display could not be used.
kit::Pixmap letter(const kit::Pixmap& canvas, const std::vector<Line>& lines);

}  // namespace paint
