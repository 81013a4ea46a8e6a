#include "app/deal_commands.h"

#include <algorithm>
#include <set>
#include <vector>

#include "app/show_commands.h"
#include "kit/kit.h"
#include "model/board.h"
#include "model/box_contents.h"
#include "model/dealing.h"
#include "model/puzzle_format.h"
#include "model/puzzle_loader.h"
#include "model/table_reach.h"
#include "play/joining.h"
#include "screens/library.h"
#include "screens/popups.h"
#include "shell/display_modes.h"
#include "shell/error_screen.h"
#include "shell/messages.h"
#include "shell/resources.h"
#include "shell/sound.h"
#include "shell/table_drawing.h"
#include "shows/anim.h"
#include "state/game_state.h"

namespace game {

namespace {

// The first puzzle, in library order, whose name has no saved jigsaw; "" when every one has. A
// saved jigsaw whose puzzle is gone names nothing of the library and changes nothing here.
std::string first_unsaved() {
  std::set<std::string> saved;
  for (const tn3_type& entry : gload_list) saved.insert(entry.qx);
  for (const tn3_type& entry : gnew_list) {
    if (saved.count(entry.qx) == 0) return entry.qx;
  }
  return "";
}

}  // namespace

bool load_fixed(const std::string& name) {
  std::vector<std::string> problems;
  const bool loaded = load_puzzle(name, problems);
  for (const std::string& problem : problems) error_exit(problem);
  return loaded;
}

void reset() {
  if (gstart == 1) end_opening();  // a deal during the opening show ends it first
  music_stop();
  pop_down();
  show_swatch(0);
  reset_board();
}

void reload() {
  please_wait("please wait");
  reset();  // stops the music too
  shuffle();
  empty_boxes();
}

void switch_size() {
  library_to_first_pages();
  full_screen();
  // The small table may leave pieces beyond its edge.
  bring_within_reach(kit::GraphicsWidth(), kit::GraphicsHeight(), reach::middle);
}

void very() {
  if (gfull_screen == 0) switch_size();
  reload();
  easy_layout();
  edge_check();  // the assembled block is border as a whole, as a join would make it
  display();
}

// The new puzzle is read whole before the play state is cleared, so that a puzzle that cannot be
// loaded leaves the table exactly as it was. Only when the board was empty and the default
// puzzle took the failed one's place is that one dealt.
void new_fetch(const std::string& name) {
  const bool had_puzzle = gtot > 0;
  set_puzzle_name(name);
  if (!load_fixed(name) && (had_puzzle || gtot == 0)) return;
  reset();
  shuffle();
  empty_boxes();
  apply_kept_colour();
}

void load_sorla() {
  set_puzzle_name(kDefaultPuzzle);
  if (load_fixed(kDefaultPuzzle)) shuffle();
}

void quick_pick() {
  if (gnew_page == 0) {
    please_wait("please wait");
    new_init();
  }
  const std::string current = gname;
  if (std::none_of(gnew_list.begin(), gnew_list.end(), [&](const tn3_type& e) { return e.qx != current; })) {
    set_message("There is no other jigsaw to pick");  // drawing again would never end
  } else {
    std::string name = current;
    const int last = static_cast<int>(gnew_list.size());  // the same as gnew_last
    while (name == current) name = gnew_list[kit::Rand(1, last) - 1].qx;
    new_fetch(name);
  }
  gstate = game_state::jigsaw;
}

void dont_look_first() {
  please_wait("please wait");
  gstate = game_state::jigsaw;
  if (gload_page == 0) load_init();
  if (gnew_page == 0) new_init();
  const std::string name = first_unsaved();
  if (name.empty()) {  // every puzzle has a saved jigsaw
    quick_pick();
    return;
  }
  new_fetch(name);
}

}  // namespace game
