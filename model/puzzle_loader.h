// Reading a puzzle folder into the board.
#pragma once

#include <string>

namespace game {

// Loads gnew + "jigsaws/" + name into the board and the preview picture. Returns true when the
// puzzle is on the board whole; on failure the player has been told on the error screen and the
// board still holds a whole puzzle (the previous one, or the default puzzle).
bool load_fixed(const std::string& name);
// Characteristic colour of piece k from the PNG at path.
void do_colour(int k, const std::string& path);
// n in decimal, at least three digits.
std::string string3(int n);

}  // namespace game
