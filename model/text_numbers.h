// Numbers in the game's text files (puzzles, preferences, saved jigsaws): one to a line.
#pragma once

#include <string>

#include "kit/kit.h"

namespace game {

// The number on a line: leading white space, an optional sign, then digits up to the first
// character that is not one; 0 when there is no digit. Held at the int32 limits.
int line_value(const std::string& line);
// The next line of a text file as a number by the rule above; 0 once the file has ended.
int read_value(kit::Stream& file);
// The strict rule, for files that are checked before they are trusted: true when the line is
// exactly a decimal number (an optional "-", then digits only) that fits an int32.
bool exact_value(const std::string& line, int& value);

// The limits that the puzzle folder ("pieces.txt") and the saved jigsaw's state file hold their
// values to, written once for both.
// No position farther than this from the origin, across or down, is taken from a file (a piece's
// home, a saved piece's place): the bound keeps every position worked out from one (a neighbour's
// offset, a group laid out around a piece) well inside an int.
inline constexpr int kMaxPosition = 1000000;
// Whether x, y lies within kMaxPosition of the origin, across and down.
bool position_in_reach(int x, int y);
// A colour value held to 0 to 255.
int clamp_colour(int v);

}  // namespace game
