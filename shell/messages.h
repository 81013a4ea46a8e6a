// The message box and the text styles every screen uses.
#pragma once

#include <string>

namespace game {

// The centred message box on y (0: the middle of the screen); text "" shows gmessage. Alpha 1.0
// gives the solid heading style of the library pages. A text too wide for the screen is broken
// into lines, centred one under the other.
void message(const std::string& text, int y, float alpha);
// The message box shown at once, and drawn again into the next frame.
void please_wait(const std::string& text);
// n in white with a black outline, centred on (x, y).
void number_display(int n, int x, int y);
// Text in the current font and colour, optionally centred on (x, y), optionally with a shadow.
void text_aa(const std::string& text, int x, int y, int centre_x, int centre_y, int shadow);

}  // namespace game
