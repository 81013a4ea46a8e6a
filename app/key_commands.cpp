// Every key press runs three stages on the same key: the key's row for every state, its row for
// the screen in use (the table, the box screen or the kill pages, also while its help is open over
// it), and the tail that hides the tidy counter, counts presses of "7" and closes a pop-up the key
// does not belong to. The rows are the key table's (screens/key_table.h); here each action is
// bound to its routine.
#include "app/key_commands.h"

#include <iterator>
#include <string>

#include "app/deal_commands.h"
#include "app/drop_commands.h"
#include "app/library_commands.h"
#include "app/main_loop.h"
#include "app/popup_answers.h"
#include "app/preferences.h"
#include "app/recovery_commands.h"
#include "app/save_commands.h"
#include "app/show_commands.h"
#include "boxes/box_lists.h"
#include "boxes/boxes.h"
#include "boxes/tidy.h"
#include "kit/kit.h"
#include "model/board.h"
#include "model/box_contents.h"
#include "play/joining.h"
#include "play/rotation.h"
#include "play/visibility.h"
#include "saves/saving.h"
#include "screens/help_pages.h"
#include "screens/key_table.h"
#include "screens/library.h"
#include "screens/library_pages.h"
#include "screens/popups.h"
#include "shell/display_modes.h"
#include "shell/end_program.h"
#include "shell/messages.h"
#include "shell/resources.h"
#include "shell/table_drawing.h"
#include "shows/anim.h"
#include "state/game_state.h"

namespace game {

namespace {

using key_table::action;
using key_table::acts_on;

bool is_library_state(game_state state) {
  return state == game_state::new1 || state == game_state::delete1 || state == game_state::load1;
}

int flip(int v) { return v == 0 ? 1 : 0; }

// Opens the pop-up, or closes it when it is already on show. Opening one stops carrying and
// leaves the carried pieces where they are.
void toggle_pop(popup pop) {
  if (gpop == pop) {
    pop_down();
  } else {
    pop_up(pop);
    put_down();
  }
}

// With the quit pop-up on show or during the opening show, Esc ends the game.
bool escape_ends_game() { return (gstate == game_state::anim && gstart == 1) || gpop == popup::X; }

// Esc otherwise: back to the table from every other screen and its help page (from the box screen
// with the box's loose pieces shown); on the table, its help page and the shows played over it,
// the quit pop-up.
void escape() {
  const game_state screen = gstate == game_state::help ? gstate1 : gstate;
  if (screen == game_state::box) box_visible();
  if (gstate == game_state::prefer) gauto_helpk = -1;  // the edits on the preference screen are dropped
  if (screen == game_state::box || screen == game_state::prefer || is_library_state(screen)) {
    gstate = game_state::jigsaw;
    pop_down();
    return;
  }
  pop_up(popup::X);
  put_down();  // like every key that asks a question: the carried piece is put down where it is
}

// The preference screen starts from the preferences as they are: rows changed on an earlier visit
// and not accepted are forgotten, however that visit was left.
void open_preferences() {
  gauto_helpk = -1;
  gstate = game_state::prefer;
}

// The keys that leave a show for another screen, and S, which saves the table the show is
// bringing home.
bool leaves_show(int key) {
  return key == 'H' || key == 'K' || key == 'L' || key == 'S' || (key == 'N' && gpop == popup::none);
}

// H opens the help of the five screens that have one, recording the pointer for its T row; in
// help it closes it.
void help_key() {
  if (gstate == game_state::help) {
    gstate = gstate1;
  } else if (help_page(gstate) >= 0) {
    gstate1 = gstate;
    gstate = game_state::help;
    put_down();
    gmx = g_mx;
    gmy = g_my;
  }
}

// F1 opens help over the screens that have a page, recording nothing; in help it closes it.
void f1() {
  if (gstate == game_state::help) {
    gstate = gstate1;
  } else if (help_page(gstate) >= 0) {
    gstate1 = gstate;
    gstate = game_state::help;
  }
}

// K: the kill pages; on them, the question before killing the marked puzzles.
void kill_key() {
  if (gstate == game_state::delete1) {
    kill_question();
  } else {
    gstate = game_state::delete1;
  }
}

// N: the new puzzles' pages, or, with a pop-up on show, only its closing.
void new_key() {
  if (gpop == popup::none) {
    gstate = game_state::new1;
  } else {
    pop_down();
  }
}

// The digits 1 to 5 show or hide that box's pieces on the table.
void toggle_box(int b) {
  show_box(b, flip(gbox_vis[b]));
  boxes_visible();
}

// "7" three times in a row replays the show, which finishes the puzzle: on an unfinished table
// with unsaved progress it asks first.
void seven() {
  if (gpop == popup::replay) {  // "7" again closes the question
    pop_down();
    return;
  }
  g777++;
  if (g777 < 3) return;
  g777 = 0;
  put_down();
  if (gunsaved_progress == 1 && complete() == 0) {
    pop_up(popup::replay);
  } else {
    replay_show();
  }
}

// ---------------------------------------------------------------- the actions' routines

// A routine gets the key that runs it: the digits choose their box by it.
using routine = void (*)(int key);

struct binding {
  action act;
  routine run;
};

// In the order of the actions.
constexpr binding kRoutines[] = {
    // every state
    {action::back_or_quit, [](int) { escape(); }},
    {action::previous_page, [](int) { left1(); }},
    {action::next_page, [](int) { right1(); }},
    {action::deal_unplayed, [](int) { toggle_pop(popup::D); }},
    {action::large_or_small,
     [](int) {
       switch_size();
       ord_init();  // the loose-piece list fits the new screen
     }},
    {action::help, [](int) { help_key(); }},
    {action::kill, [](int) { kill_key(); }},
    {action::saved_jigsaws, [](int) { gstate = game_state::load1; }},
    {action::new_puzzle, [](int) { new_key(); }},
    {action::random_puzzle, [](int) { toggle_pop(popup::Q); }},
    {action::save, [](int) { save_key(); }},
    {action::window_or_full, [](int) { window(); }},
    {action::credits, [](int) { set_message(kit::AppTitle + " - credits: " + gdata + "CREDITS.txt"); }},
    {action::yes, [](int) { pop_yes(); }},
    {action::help_anywhere, [](int) { f1(); }},
    {action::display_mode, [](int) { f2(); }},
    {action::control, [](int) { gcontrol = 1; }},
    // the table
    {action::show_or_hide_box, [](int key) { toggle_box(key - '0'); }},
    {action::replay, [](int) { seven(); }},
    {action::show_all, [](int) { all(); }},
    {action::open_boxes,
     [](int) {
       gstate = game_state::box;
       ord_init();
       box_remove_gps();
     }},
    {action::swatch, [](int) { show_swatch(flip(gswatch_visible)); }},
    {action::border, [](int) { edge(); }},
    {action::groups,
     [](int) {
       set_group_vis(flip(group_vis));
       groups_vis();
     }},
    {action::preferences, [](int) { open_preferences(); }},
    {action::border_to_edges, [](int) { just(); }},
    {action::place_piece_1, [](int) { move(); }},
    {action::loose_pieces,
     [](int) {
       set_orphan_vis(flip(gorphan_vis));
       orphan();
     }},
    {action::preview, [](int) { toggle_preview(); }},
    {action::restart, [](int) { toggle_pop(popup::R); }},
    {action::tidy,
     [](int) {
       gmx = -1;  // tidying works from the live pointer
       tidy();
     }},
    {action::straighten,
     [](int) {
       start_straightening();
       gstate = game_state::unrotate;
     }},
    {action::easy_deal, [](int) { toggle_pop(popup::easy_deal); }},
    {action::hide_all, [](int) { zap(); }},
    {action::fetch, [](int) { toggle_pop(popup::fetch); }},
    // the box screen
    {action::open_box,
     [](int key) {
       choose_box(key - '0');
       box_remove_gps();
     }},
    {action::previous_box, [](int) { box_dec(); }},
    {action::next_box, [](int) { box_inc(); }},
    {action::empty_box, [](int) { clear_box(); }},
    {action::shuffle, [](int) { ord_init(); }},
    {action::box_to_table,
     [](int) {
       box_visible();
       gstate = game_state::jigsaw;
     }},
    {action::colour_match, [](int) { colour_match(); }},
    {action::hide_all_to_table,
     [](int) {
       zap();
       gstate = game_state::jigsaw;
     }},
    // the kill pages
    {action::mark_page, [](int) { mark_all(1); }},
    {action::unmark_page, [](int) { mark_all(0); }},
};

// Every action has its routine, at its own place.
constexpr bool every_action_bound() {
  if (std::size(kRoutines) != std::size_t(action::count)) return false;
  for (std::size_t i = 0; i < std::size(kRoutines); ++i) {
    if (kRoutines[i].act != action(i) || kRoutines[i].run == nullptr) return false;
  }
  return true;
}
static_assert(every_action_bound(), "an action without its routine");

// Runs the key's row where it acts, if it has one there.
void run_row(int key, acts_on where) {
  const key_table::key_row* row = key_table::find_row(key, where);
  if (row != nullptr) kRoutines[std::size_t(row->act)].run(key);
}

// The screen whose own keys follow those of every state: the one on show, or the one behind help;
// every_state for a screen without keys of its own.
acts_on screen_keys() {
  const int page = help_page(gstate == game_state::help ? gstate1 : gstate);
  return page < 0 ? acts_on::every_state : key_table::kPageScreen[page];
}

// Stages A and B: -1 when the program has been asked to end, else whether the table's keys
// applied (rather than the box screen's, the kill pages' or none).
int stages(int key) {
  if (gstate == game_state::anim && leaves_show(key)) cut_show();
  if (key == kit::KEY_ESCAPE && escape_ends_game()) {
    if (gpop == popup::X) {
      quit_game();  // through the question
    } else {
      end_program();  // the opening show
    }
    return -1;
  }
  run_row(key, acts_on::every_state);
  const acts_on screen = screen_keys();  // as the keys of every state left it
  if (screen != acts_on::every_state) run_row(key, screen);
  return screen == acts_on::table ? 1 : 0;
}

// Shift, Control and Alt only change the keys and clicks that come with them (Alt with F4 asks
// the window to close): pressed alone they answer no question.
bool modifier(int key) {
  return key == kit::KEY_LSHIFT || key == kit::KEY_RSHIFT || key == kit::KEY_LCONTROL || key == kit::KEY_RCONTROL ||
         key == kit::KEY_LALT || key == kit::KEY_RALT;
}

// Stage C, after every key.
void tail(int key, bool table) {
  if (table && key != 'T') hide_tidy_count();
  if (key != '7') g777 = 0;
  if (!modifier(key)) pop_key(key);
}

}  // namespace

void key_commands(int key) {
  // While a dropped picture is checked or cut, the keys only stop it or answer the quit question.
  if (drop_work_under_way()) {
    if (!modifier(key)) drop_work_key(key);
    return;
  }
  // The size question takes every key: Esc, N or any other drops the picture, and nothing else.
  if (gpop == popup::sizes) {
    if (!modifier(key)) forget_dropped();
    return;
  }
  // So does the question before a library page's choice replaces the table: Y takes the choice,
  // any other key keeps the table and the page.
  if (gpop == popup::leave_table) {
    if (key == 'Y') {
      pop_yes();
    } else if (!modifier(key)) {
      pop_down();
    }
    return;
  }
  const int table = stages(key);
  if (table >= 0) tail(key, table == 1);
}

void key_command_of_row(int key) {
  // The T row tidies around the pointer recorded when help opened, not around the live one.
  if (key == 'T' && screen_keys() == acts_on::table) {
    tidy();
    return;
  }
  stages(key);
}

}  // namespace game
