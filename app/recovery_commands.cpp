#include "app/recovery_commands.h"

#include <string>

#include "app/restore_commands.h"
#include "kit/kit.h"
#include "model/board.h"
#include "saves/recovery_record.h"
#include "saves/save_format.h"
#include "screens/hidden_puzzles.h"
#include "screens/popups.h"
#include "shell/end_program.h"
#include "shell/messages.h"
#include "state/game_state.h"

namespace game {

namespace {

// The record the last game left, read at start-up.
struct found_record {
  bool waiting = false;  // to be offered once the opening show is over
  bool offered = false;  // the question is on show, or was
  std::string name;
  saved_jigsaw table;
  std::string refused;  // what to tell of a record that was refused, "" for none
};
found_record gfound;

// This game's own record.
struct own_record {
  bool on_disk = false;  // the record file holds this game's table
  int changes = 0;       // the table's change count when last looked at
  int due = -1;          // when the record is to be written (kit::MilliSecs), -1 for not
};
own_record grecord;

}  // namespace

void recovery_at_launch() {
  gfound = found_record{};
  grecord = own_record{};
}

void find_recovery_record() {
  if (kit::FileType(recovery_record_file()) != kit::FILETYPE_FILE) return;
  std::string problem;
  found_record found;
  if (read_recovery_record(found.name, found.table, problem) && hidden_puzzles().count(found.name) != 0) {
    problem = "its puzzle " + found.name + " is gone";
  }
  if (problem.empty()) {
    found.waiting = true;
  } else {
    found.refused = "Your last table could not be brought back: " + problem;
    remove_recovery_record();
  }
  gfound = found;
}

void offer_recovered_table() {
  if (gstart == 1) return;
  if (!gfound.refused.empty()) {
    set_message(gfound.refused);
    gfound.refused.clear();
  }
  if (!gfound.waiting) return;
  if (!gfound.offered) {
    if (gpop != popup::none) return;
    pop_up(popup::restore_table);
    gfound.offered = true;
  } else if (gpop != popup::restore_table) {  // gone without yes
    gfound.waiting = false;
    remove_recovery_record();
  }
}

void bring_back_table() {
  if (!gfound.waiting) return;
  gfound.waiting = false;
  if (!put_saved_table(gfound.name, gfound.table, recovery_record_file())) {
    remove_recovery_record();
    return;
  }
  mark_unsaved_progress();
  grecord.on_disk = true;  // the record holds this very table
  grecord.changes = gtable_changes;
  grecord.due = -1;
}

int keep_recovery_record(bool busy) {
  if (grecovery_dir.empty()) return -1;
  if (gunsaved_progress == 0) {
    if (grecord.on_disk) remove_recovery_record();
    grecord.on_disk = false;
    grecord.due = -1;
    return -1;
  }
  const int now = kit::MilliSecs();
  if (gtable_changes != grecord.changes) {
    grecord.changes = gtable_changes;
    grecord.due = now + kRecordDelay;
  }
  if (grecord.due < 0 || busy) return -1;
  if (now < grecord.due) return grecord.due - now;
  grecord.due = -1;  // a record that cannot be written is not tried again until the table changes
  if (write_recovery_record()) grecord.on_disk = true;
  return -1;
}

void quit_game() {
  if (grecord.on_disk) remove_recovery_record();
  grecord.on_disk = false;
  end_program();
}

}  // namespace game
