// The commands that bring a saved jigsaw back onto the table.
#pragma once

#include <string>

#include "saves/save_format.h"

namespace game {

// Puts a table read and checked from file (a saved jigsaw's state file, the recovery record) on
// the board: the named puzzle loaded afresh and reset, then every piece, the boxes, the colour and
// the size as saved. False, after telling the player, when the puzzle cannot be loaded (the table
// in play stays) or no longer fits the table (it is dealt afresh).
bool put_saved_table(const std::string& name, const saved_jigsaw& saved, const std::string& file);

// Restores the named puzzle's saved jigsaw and returns to the table. The saved file is read and
// checked before anything changes: when it is refused, or its puzzle cannot be loaded, the
// player is told why and the puzzle in play stays as it was.
void load2(const std::string& name);
// The fetch command: restores the puzzle that "working_on.txt" names, the one saved last. A
// missing file, or a name that is not a puzzle of the library, leaves a message and nothing else.
void fetch_working_on();
// The name "working_on.txt" holds (its first line) when it is a puzzle of the library; ""
// otherwise.
std::string working_on_name();

}  // namespace game
