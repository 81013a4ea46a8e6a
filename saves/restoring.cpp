// Restoring: the state file is read and checked whole before anything on the board changes, so
// a damaged or foreign file is refused and the puzzle in play stays as it was.
#include "saves/restoring.h"

#include "boxes/box_lists.h"
#include "kit/kit.h"
#include "model/board.h"
#include "model/puzzle_folders.h"
#include "model/puzzle_format.h"
#include "model/table_reach.h"
#include "play/joining.h"
#include "saves/save_files.h"
#include "shell/display_modes.h"
#include "shell/error_screen.h"
#include "state/game_state.h"

namespace game {

bool read_saved(const std::string& name, saved_jigsaw& saved) {
  const std::string path = saved_state_file(name);
  if (kit::FileType(path) != kit::FILETYPE_FILE) {
    error_exit("Unable to access " + path);
    return false;
  }
  puzzle_cut cut;
  std::string problem;
  if (!plain_name(name)) {
    problem = "it names no puzzle";
  } else if (read_cut(puzzle_dir(name) + "/" + kPiecesFile, cut, problem)) {
    read_state(path, cut.rows * cut.cols, saved, problem);
  }
  if (problem.empty()) return true;
  error_exit("Unable to restore " + path + ": " + problem);
  return false;
}

bool load_it(const saved_jigsaw& saved) {
  if (static_cast<int>(saved.pieces.size()) != gtot + 1) return false;
  for (int i = 1; i <= gtot; ++i) {
    const saved_piece& s = saved.pieces[i];
    lay_piece(i, s.x, s.y, s.a, s.visible, s.gp, s.box);
    if (s.gp > 0) set_group_vis(s.visible);
  }
  set_drawing_order(saved.z);
  set_table_colour(saved.red, saved.green, saved.blue);
  if (saved.full_screen != gfull_screen) {
    full_screen();
    ord_init();  // the loose-piece list fits the new screen
  }
  set_last_group(saved.gp_curr);
  boxes_init();
  ord_xy();
  edge_check();
  // A table saved with pieces wholly beyond its edge (by an older game, or by hand).
  bring_within_reach(kit::GraphicsWidth(), kit::GraphicsHeight(), reach::some);
  return true;
}

}  // namespace game
