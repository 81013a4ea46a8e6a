#include "app/save_commands.h"

#include <string>

#include "model/board.h"
#include "saves/save_files.h"
#include "saves/saved_progress.h"
#include "saves/saving.h"
#include "screens/library.h"
#include "screens/popups.h"

namespace game {

namespace {

// The saved jigsaw a save of this table would replace without its player knowing: one of another
// game of the puzzle. Its line for the question, "" when saving replaces nothing of that kind.
std::string other_game_line() {
  if (gtot == 0 || gfrom_saved_jigsaw == 1 || !has_saved_jigsaw(gname)) return "";
  saved_progress progress;
  if (!read_progress(gname, progress)) return "Replace your saved jigsaw?";
  return "Replace your saved jigsaw (" + std::to_string(progress.joined) + " / " + std::to_string(progress.total) +
         ")?";
}

}  // namespace

void save_key() {
  if (gpop == popup::replace_save) {
    pop_down();
    return;
  }
  const std::string line = other_game_line();
  if (line.empty()) {
    save_table();
    return;
  }
  pop_up(popup::replace_save, line);
  put_down();
}

void save_table() {
  if (!save1()) return;
  forget_saved_list();
  saved_jigsaw_changed(gname);
}

}  // namespace game
