// Reading a puzzle folder into the board.
#pragma once

#include <string>

#include "kit/kit.h"

namespace game {

// The default puzzle: dealt for the opening and after a kill, and the fall-back of a failed first load.
inline constexpr char kDefaultPuzzle[] = "0000sorla";

// Loads gnew + "jigsaws/" + name into the board and the preview picture. Returns true when the
// puzzle is on the board whole. On failure the player has been told on the error screen and the
// board still holds a whole puzzle: the previous one, untouched; or, when the board was empty,
// the default puzzle, loaded but not dealt; or, when that fails too, nothing (gtot 0). gname and
// gjigsaw_dir name whatever is on the board.
bool load_fixed(const std::string& name);
// Characteristic colour of piece k from the PNG at path.
void do_colour(int k, const std::string& path);
// n in decimal, at least three digits.
std::string string3(int n);
// The number on a line of a text file: leading white space, an optional sign, then digits up to
// the first character that is not one; 0 when there is no digit. Held at the int32 limits.
int line_value(const std::string& line);
// The next line of a text file (preferences, puzzles, saves) as a number by the rule above; 0
// once the file has ended.
int read_value(const kit::Stream& file);

}  // namespace game
