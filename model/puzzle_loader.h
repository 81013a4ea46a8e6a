// Reading a puzzle folder into the board.
#pragma once

#include <string>
#include <vector>

namespace game {

// Loads the named puzzle's folder (puzzle_dir) into the board and the preview picture. Returns
// true when the puzzle is on the board whole. On failure, problems holds what the player is to be told, and
// the board still holds a whole puzzle: the previous one, untouched; or, when the board was
// empty, the default puzzle, loaded but not dealt; or, when that fails too, nothing (gtot 0).
// gname and gjigsaw_dir name whatever is on the board.
bool load_puzzle(const std::string& name, std::vector<std::string>& problems);
// Characteristic colour of piece k from the PNG at path; false when the file cannot be read.
bool do_colour(int k, const std::string& path);
// n in decimal, at least three digits.
std::string string3(int n);

}  // namespace game
