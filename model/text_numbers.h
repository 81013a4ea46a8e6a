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

}  // namespace game
