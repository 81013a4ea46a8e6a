// The sparkling message that ends a show on the special puzzle.
#pragma once

#include <string>

namespace game {

// Draws the text letter by letter in sparkles over the finished picture, then lets it fade.
void flash(const std::string& text);
// One letter's sparkle at (x, y); the letter's width.
int flash1(const std::string& letter, int x, int y);

}  // namespace game
