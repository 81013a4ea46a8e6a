// Restoring a saved jigsaw: its state file read and checked whole, then put on the board.
#pragma once

#include <string>
#include <vector>

namespace game {

// What the state file holds for one piece.
struct saved_piece {
  int x = 0, y = 0;
  int a = 0;
  int visible = 0;
  int gp = 0;
  int box = 0;
};

// A saved jigsaw as its state file holds it.
struct saved_jigsaw {
  std::vector<saved_piece> pieces;  // slots 1 to the piece count
  std::vector<int> z;               // the drawing order, slots 1 to the piece count
  int red = 0, green = 0, blue = 0;
  int full_screen = 0;
  int gp_curr = 0;
};

// Reads the state file at path for a puzzle of total pieces and checks every value; false with
// the reason in problem when the file does not hold such a jigsaw: 7 lines per piece and 5 more,
// each a whole number; turns 0 to 3, visibility 0 or 1, boxes 0 to 5, groups from 0, a group
// counter no higher than joins can reach on the table it describes (raised to the highest group
// when it is below it, as in a finished jigsaw whose counter was left at 0), and a drawing order
// that names every piece once. Colours are held to 0 to 255.
bool read_state(const std::string& path, int total, saved_jigsaw& saved, std::string& problem);
// Reads and checks the saved jigsaw of the named puzzle against its puzzle folder as it is now.
// False, after telling the player on the error screen which file was refused and why, when the
// state file cannot be read, the puzzle folder is gone, or the file does not fit the folder.
// Nothing in play changes.
bool read_saved(const std::string& name, saved_jigsaw& saved);
// Puts the saved jigsaw on the board, which must hold its puzzle freshly loaded and reset: every
// piece's place, turn, visibility, group and box, the drawing order, the table colour, the size
// (switched when it differs), the group counter; then the boxes are rebuilt from the pieces, the
// loose-piece list laid out again and a group holding a border piece counts as border whole.
// False, with the board untouched, when the board holds another number of pieces.
bool load_it(const saved_jigsaw& saved);

}  // namespace game
