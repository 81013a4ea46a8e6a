#include "app/library_commands.h"

#include <string>

#include "app/deal_commands.h"
#include "app/restore_commands.h"
#include "kit/kit.h"
#include "model/board.h"
#include "model/puzzle_format.h"
#include "saves/save_files.h"
#include "screens/library.h"
#include "screens/library_pages.h"
#include "screens/popups.h"
#include "shell/messages.h"
#include "state/game_state.h"

namespace game {

namespace {

// The puzzle or saved jigsaw clicked on a library page while the table held unsaved progress:
// dealt or restored once the player says yes to leaving the table.
struct library_choice {
  std::string name;
  bool saved = false;  // a saved jigsaw to restore, else a puzzle to deal
};
library_choice gchoice;

// Deals the puzzle afresh, or restores the saved jigsaw, and goes to the table.
void take(const library_choice& choice) {
  if (choice.saved) {
    load2(choice.name);
    return;
  }
  please_wait("please wait");
  new_fetch(choice.name);
  gstate = game_state::jigsaw;
}

// Takes the choice at once when the table holds nothing unsaved; otherwise asks first, and the
// page stays on show under the question.
void choose(const library_choice& choice) {
  if (gunsaved_progress == 0) {
    take(choice);
    return;
  }
  gchoice = choice;
  pop_up(popup::leave_table);
  put_down();
}

}  // namespace

bool new1(const click_type& click) {
  new_display(game_state::new1);
  if (click.left != 1) return false;
  const std::string name = new_which();
  if (name.empty()) return try_arrow() == 1;
  choose({name, false});
  return true;
}

bool delete1(const click_type& click) {
  new_display(game_state::delete1);
  return click.left == 1 && (!new_which().empty() || try_arrow() == 1);
}

bool load1(const click_type& click) {
  load_display();
  if (gload_last == 0) {
    set_message("I can't find any saved jigsaws to load");
    gstate = game_state::jigsaw;
    return false;
  }
  if (click.left != 1) return false;
  const std::string name = load_which();
  if (!name.empty()) {
    choose({name, true});
    return true;
  }
  return try_arrow() == 1;
}

void leave_table() { take(gchoice); }

namespace {

// "3 puzzles", "1 saved jigsaw", "no saved jigsaw".
std::string count_text(int n, const std::string& thing) {
  if (n == 0) return "no " + thing;
  return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

}  // namespace

void kill_question() {
  if (gpop == popup::K) {
    pop_down();
    return;
  }
  int puzzles = 0, saved = 0;
  bool table_goes = false;
  for (const tn3_type& entry : gnew_list) {
    if (entry.marked != 1) continue;
    ++puzzles;
    saved += has_saved_jigsaw(entry.qx) ? 1 : 0;
    table_goes = table_goes || entry.qx == gname;
  }
  if (puzzles == 0) {
    set_message("Click puzzles to mark them, then press K");
    return;
  }
  const std::string puzzles_text = count_text(puzzles, "puzzle");
  const std::string saved_text = count_text(saved, "saved jigsaw");
  const std::string goes = puzzles_text + " and " + saved_text + " go";
  pop_up(popup::K, table_goes ? goes + ",\nand the table in play goes with them." : goes + ".");
  put_down();
}

// The table in play stays as it was unless its own puzzle went: then the default puzzle is dealt
// afresh, as any new puzzle is (whatever was carried is put down, the boxes are emptied and the
// completion show is armed again).
void delete_k() {
  const int k = marked_count();
  message("Killing " + jigsaws_text(k) + " - please wait", 0, 0.5f);
  kit::Flip(1);
  bool table_killed = gtot == 0;
  for (const tn3_type& entry : gnew_list) {
    if (entry.marked != 1) continue;
    delete0(entry.qx);
    table_killed = table_killed || entry.qx == gname;
  }
  forget_puzzle_list();
  forget_saved_list();
  if (table_killed) new_fetch(kDefaultPuzzle);
  gstate = game_state::jigsaw;
}

}  // namespace game
