// Restoring a saved jigsaw: its state file read and checked whole, then put on the board.
#pragma once

#include <string>

#include "saves/save_format.h"

namespace game {

// Reads and checks the saved jigsaw of the named puzzle against its puzzle folder as it is now.
// False, after telling the player on the error screen which file was refused and why, when the
// state file cannot be read, the puzzle folder is gone, or the file does not fit the folder.
// Nothing in play changes.
bool read_saved(const std::string& name, saved_jigsaw& saved);
// Puts the saved jigsaw on the board, which must hold its puzzle freshly loaded and reset: every
// piece's place, turn, visibility, group and box, the drawing order, the table colour, the size
// (switched when it differs), the group counter; then the boxes are rebuilt from the pieces, the
// loose-piece list laid out again, a group holding a border piece counts as border whole, and
// pieces wholly beyond the table's edge are brought within reach.
// False, with the board untouched, when the board holds another number of pieces.
bool load_it(const saved_jigsaw& saved);

}  // namespace game
