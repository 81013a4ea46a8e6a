// The saved jigsaw's state file ("name.txt" in the save folder): the contract between saving,
// which writes it, and restoring and the saved-jigsaw pages, which read it. One value a line, in
// decimal, every line ending in CR LF (a reader takes LF alone too). No header, name or piece
// count: the name is the file's, the count comes from the puzzle folder. For every piece 1 to the
// count, seven lines: its x and y on the table, its quarter turns (0 to 3), 1 shown or 0 hidden,
// its group (0 loose), the piece drawn in that place of the drawing order (a line of the order,
// not of the piece), its box (1 to 5, 0 none). Then five closing lines: the table colour's red,
// green and blue, 1 for the large mode or 0 for the small, and the last group number handed out.
#pragma once

#include <string>
#include <vector>

#include "kit/kit.h"

namespace game {

// What the state file holds for one piece.
struct saved_piece {
  int x = 0, y = 0;
  int a = 0;
  int visible = 0;
  int gp = 0;
  int box = 0;
  bool operator==(const saved_piece&) const = default;
};

// A saved jigsaw as its state file holds it.
struct saved_jigsaw {
  std::vector<saved_piece> pieces;  // slots 1 to the piece count
  std::vector<int> z;               // the drawing order, as many slots as pieces
  int red = 0, green = 0, blue = 0;
  int full_screen = 0;
  int gp_curr = 0;
  bool operator==(const saved_jigsaw&) const = default;
};

// Reads the state file at path for a puzzle of total pieces and checks every value; false with
// the reason in problem when the file does not hold such a jigsaw: 7 lines per piece and 5 more,
// each a whole number; places within kMaxPosition (model/text_numbers.h), turns 0 to 3,
// visibility 0 or 1, boxes 0 to 5, groups from 0, a group counter no higher than joins can reach
// on the table it describes (raised to the highest group when it is below it, as in a finished
// jigsaw whose counter was left at 0), and a drawing order that names every piece once. Colours
// are held to 0 to 255.
bool read_state(const std::string& path, int total, saved_jigsaw& saved, std::string& problem);
// The same from the file's place on: its lines up to its end are the state (the recovery record
// holds a line before them).
bool read_state_lines(kit::Stream& file, int total, saved_jigsaw& saved, std::string& problem);
// Writes the state file at path: the pieces and the drawing order from slot 1 on, then the closing
// lines. Written whole or not at all (inside a kit::FileGroup, held back with the group). False
// when it could not be.
bool write_state(const std::string& path, const saved_jigsaw& saved);
// The state's lines, written at the file's place (behind the recovery record's line).
void write_state_lines(kit::Stream& file, const saved_jigsaw& saved);

}  // namespace game
