#include "app/restore_commands.h"

#include "app/deal_commands.h"
#include "kit/kit.h"
#include "model/board.h"
#include "model/box_contents.h"
#include "model/dealing.h"
#include "model/puzzle_folders.h"
#include "model/puzzle_format.h"
#include "saves/restoring.h"
#include "saves/save_files.h"
#include "screens/library.h"
#include "shell/display_modes.h"
#include "shell/error_screen.h"
#include "shell/messages.h"
#include "state/game_state.h"

namespace game {

bool put_saved_table(const std::string& name, const saved_jigsaw& saved, const std::string& file) {
  set_puzzle_name(name);
  if (!load_fixed(name)) return false;  // the puzzle in play is still on the board
  reset();
  const int size = gfull_screen;
  if (load_it(saved)) {
    if (gfull_screen != size) library_to_first_pages();  // the saved table switched the size
    return true;
  }
  // The folder changed between the check and the load: its puzzle is dealt afresh instead.
  shuffle();
  empty_boxes();
  error_exit("Unable to restore " + file + ": its puzzle has changed");
  return false;
}

namespace {

// The saved jigsaw of name on the table, or the table as it was.
void restore(const std::string& name) {
  saved_jigsaw saved;
  if (!read_saved(name, saved)) return;
  if (put_saved_table(name, saved, saved_state_file(name))) table_saved();  // its game, with nothing unsaved
}

}  // namespace

std::string working_on_name() {
  kit::Stream file = kit::ReadFile(save_folder_file(kWorkingOnFile));
  if (!file) return "";
  const std::string name = kit::ReadLine(file);
  kit::CloseFile(file);
  if (!plain_name(name) || kit::FileType(puzzle_dir(name)) != kit::FILETYPE_DIR) return "";
  return name;
}

void load2(const std::string& name) {
  please_wait("please wait");
  restore(name);
  gstate = game_state::jigsaw;
}

void fetch_working_on() {
  const std::string name = working_on_name();
  if (name.empty()) {
    set_message("I can't find any saved jigsaws to fetch");
    return;
  }
  load2(name);
}

}  // namespace game
