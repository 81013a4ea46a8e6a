// The error screen: a black screen with the text, until a key is pressed.
#pragma once

#include <string>

namespace game {

// Shows text + " - press any key" and returns after a key. Before the display is open the text
// goes to standard error and is kept to be shown once the display opens.
void error_exit(const std::string& text);
// Shows the errors kept from before the display opened.
void show_early_errors();

}  // namespace game
