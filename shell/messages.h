// The message box and the text styles every screen uses.
#pragma once

#include <string>

namespace game {

extern std::string gmessage;  // the message box on show, "" for none

// The message box shows the text from the next frame on, until the next key or click clears it.
void set_message(const std::string& text);
// No message box.
void clear_message();
// The centred message box on y (0: the middle of the screen); text "" shows gmessage, broken into
// lines when it is wider than the screen. Alpha 1.0 gives the solid heading style of the library
// pages.
void message(const std::string& text, int y, float alpha);
// The message box shown at once, and drawn again into the next frame.
void please_wait(const std::string& text);
// The message box in the middle of the screen with a progress bar under its text, filled to done
// (0 to 1): long work under way, which the window answers meanwhile.
void progress_box(const std::string& text, double done);
// n in white with a black outline, centred on (x, y).
void number_display(int n, int x, int y);
// Text in the current font and colour, optionally centred on (x, y), optionally with a shadow.
void text_aa(const std::string& text, int x, int y, int centre_x, int centre_y, int shadow);

}  // namespace game
