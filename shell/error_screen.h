// The error screen: a black screen with the text, until a key is pressed.
#pragma once

#include <string>
#include <vector>

namespace game {

// Shows text + " - press any key", broken into lines that fit the screen, and returns after a
// key; a quit request ends the game. Before the display is open the text goes to standard error
// and is kept to be shown once the display opens.
void error_exit(const std::string& text);
// Shows the errors kept from before the display opened.
void show_early_errors();
// A problem that needs no key press (a picture missing from the data folder, a step start-up
// skips): one line on standard error, "kovrune: " + text.
void tell_on_stderr(const std::string& text);
// The text broken at spaces into lines no wider than width in the current font, every word kept;
// a word wider than a line is split, after a "/" where it can be.
std::vector<std::string> break_lines(const std::string& text, int width);
// The texts given to error_exit since the last call. The first call starts the record and
// returns it empty; until then nothing is kept.
std::vector<std::string> take_errors_for_test();

}  // namespace game
