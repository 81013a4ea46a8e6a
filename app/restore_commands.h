// The commands that bring a saved jigsaw back onto the table.
#pragma once

#include <string>

namespace game {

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
