// How far a saved jigsaw got, for the saved-jigsaw pages: read from its state file, apart from
// restoring, and only for a file that would restore.
#pragma once

#include <string>

namespace game {

struct saved_progress {
  int joined = 0;  // pieces joined into groups
  int total = 0;   // pieces of the puzzle
};

// The named saved jigsaw's progress: the state file read and checked as a restore checks it,
// against the grid of its puzzle's "pieces.txt". False when the puzzle is gone or the file would
// not restore.
bool read_progress(const std::string& name, saved_progress& progress);

}  // namespace game
