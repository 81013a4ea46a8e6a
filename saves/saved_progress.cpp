/*
 * Counts a saved jigsaw's joined pieces: the puzzle's grid gives the piece count, and the state
 * file is read with the same checks a restore makes.
 */
#include "saves/saved_progress.h"

#include "model/puzzle_folders.h"
#include "model/puzzle_format.h"
#include "saves/save_files.h"
#include "saves/save_format.h"

namespace game {

bool read_progress(const std::string& name, saved_progress& progress) {
  // Reset first, so a false return leaves no progress behind.
  progress = saved_progress{};
  int rows = 0, cols = 0;
  if (!plain_name(name) || !read_grid(puzzle_dir(name) + "/" + kPiecesFile, rows, cols)) return false;
  saved_jigsaw saved;
  std::string problem;
  if (!read_state(saved_state_file(name), rows * cols, saved, problem)) return false;
  progress.total = rows * cols;
  for (int k = 1; k <= progress.total; ++k) progress.joined += saved.pieces[k].gp > 0;
  return true;
}

}  // namespace game
