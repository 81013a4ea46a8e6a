// Every key press runs three stages on the same key: the commands of every state, the commands
// of the screen in use (the table or the box screen, also while its help is open over it), and the
// tail that hides the tidy counter, counts presses of "7" and closes a pop-up the key does not
// belong to.
#include "app/key_commands.h"

#include <string>

#include "app/deal_commands.h"
#include "app/drop_commands.h"
#include "state/game_state.h"
#include "app/library_commands.h"
#include "app/main_loop.h"
#include "app/popup_answers.h"
#include "app/preferences.h"
#include "boxes/box_lists.h"
#include "boxes/boxes.h"
#include "boxes/tidy.h"
#include "kit/kit.h"
#include "model/board.h"
#include "model/box_contents.h"
#include "play/rotation.h"
#include "play/visibility.h"
#include "saves/saving.h"
#include "screens/help_pages.h"
#include "screens/library.h"
#include "screens/library_pages.h"
#include "screens/popups.h"
#include "screens/screen_geometry.h"
#include "shell/display_modes.h"
#include "shell/end_program.h"
#include "shell/messages.h"
#include "shell/resources.h"
#include "shell/table_drawing.h"
#include "shows/anim.h"
#include "app/show_commands.h"

namespace game {

namespace {

bool is_library_state(game_state state) {
  return state == game_state::new1 || state == game_state::delete1 || state == game_state::load1;
}

// The table's keys apply on the table and on its help page.
bool table_keys_apply() {
  return gstate == game_state::jigsaw || (gstate == game_state::help && gstate1 == game_state::jigsaw);
}

// The box screen's keys apply there and on its help page.
bool box_keys_apply() {
  return gstate == game_state::box || (gstate == game_state::help && gstate1 == game_state::box);
}

int flip(int v) { return v == 0 ? 1 : 0; }

// Opens the pop-up, or closes it when it is already on show. Opening one stops carrying and
// leaves the carried pieces where they are.
void toggle_pop(popup pop) {
  if (gpop == pop) {
    pop_down();
  } else {
    pop_up(pop);
    gmov = 0;
  }
}

// Esc: back to the table from every other screen and its help page (from the box screen with the
// box's loose pieces shown); on the table, its help page and the shows played over it, the quit
// pop-up; with the quit pop-up on show or during the opening show, the end of the game. Returns
// false when the program has been asked to end.
bool escape() {
  if ((gstate == game_state::anim && gstart == 1) || gpop == popup::X) {
    end_program();
    return false;
  }
  const game_state screen = gstate == game_state::help ? gstate1 : gstate;
  if (screen == game_state::box) box_visible();
  if (gstate == game_state::prefer) gauto_helpk = -1;  // the edits on the preference screen are dropped
  if (screen == game_state::box || screen == game_state::prefer || is_library_state(screen)) {
    gstate = game_state::jigsaw;
    pop_down();
    return true;
  }
  pop_up(popup::X);
  gmov = 0;  // like every key that asks a question: the carried piece is put down where it is
  return true;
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
    gmov = 0;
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

// Stage A: the keys of every state. Returns false when the program has been asked to end.
bool every_state_keys(int key) {
  switch (key) {
    case kit::KEY_ESCAPE:
      return escape();
    case kit::KEY_LEFT:
      left1();
      break;
    case kit::KEY_RIGHT:
      right1();
      break;
    case 'D':
      toggle_pop(popup::D);
      break;
    case 'F':
      switch_size();
      ord_init();  // the loose-piece list fits the new screen
      break;
    case 'H':
      help_key();
      break;
    case 'K':
      if (gstate == game_state::delete1) {
        kill_question();
      } else {
        gstate = game_state::delete1;
      }
      break;
    case 'L':
      gstate = game_state::load1;
      break;
    case 'N':
      if (gpop == popup::none) {
        gstate = game_state::new1;
      } else {
        pop_down();
      }
      break;
    case 'Q':
      toggle_pop(popup::Q);
      break;
    case 'S':
      if (save1()) forget_saved_list();
      break;
    case 'W':
      window();
      break;
    case 'X':
      set_message(kit::AppTitle + " - credits: " + gdata + "CREDITS.txt");
      break;
    case 'Y':
      pop_yes();
      break;
    case kit::KEY_F1:
      f1();
      break;
    case kit::KEY_F2:
      f2();
      break;
    case kit::KEY_LCONTROL:
    case kit::KEY_RCONTROL:
      gcontrol = 1;
      break;
    default:
      break;
  }
  return true;
}

// The digits 1 to 5 show or hide that box's pieces on the table.
void toggle_box(int b) {
  gbox_vis[b] = flip(gbox_vis[b]);
  boxes_visible();
}

void toggle_picture() {
  if (gpic_img) gpic_visible = flip(gpic_visible);
}

// "7" three times in a row replays the show.
void seven() {
  g777++;
  if (g777 < 3) return;
  g777 = 0;
  gfinale = 1;
  wow();
}

// Stage B on the table.
void table_keys(int key) {
  if (key >= '1' && key <= '5') {
    toggle_box(key - '0');
    return;
  }
  switch (key) {
    case '7':
      seven();
      break;
    case 'A':
      all();
      break;
    case 'B':
      gstate = game_state::box;
      ord_init();
      box_remove_gps();
      break;
    case 'C':
      gswatch_visible = flip(gswatch_visible);
      break;
    case 'E':
      edge();
      break;
    case 'G':
      group_vis = flip(group_vis);
      groups_vis();
      break;
    case 'I':
      open_preferences();
      break;
    case 'J':
      just();
      break;
    case 'M':
      move();
      break;
    case 'O':
      gorphan_vis = flip(gorphan_vis);
      orphan();
      break;
    case 'P':
      toggle_picture();
      break;
    case 'R':
      toggle_pop(popup::R);
      break;
    case 'T':
      gmx = -1;  // tidying works from the live pointer
      tidy();
      break;
    case 'U':
      gunrotate_state = 1;
      gstate = game_state::unrotate;
      break;
    case 'V':
      very();
      break;
    case 'Z':
      zap();
      break;
    case kit::KEY_EQUALS:
      toggle_pop(popup::fetch);
      break;
    default:
      break;
  }
}

// Stage B on the box screen.
void box_keys(int key) {
  if (key >= '1' && key <= '5') {
    gbox = key - '0';
    box_remove_gps();
    return;
  }
  switch (key) {
    case kit::KEY_LEFT:
    case kit::KEY_DOWN:
      box_dec();
      break;
    case kit::KEY_RIGHT:
    case kit::KEY_UP:
      box_inc();
      break;
    case '0':
      clear_box();
      break;
    case 'B':
      ord_init();
      break;
    case 'I':
      open_preferences();
      break;
    case 'J':
      box_visible();
      gstate = game_state::jigsaw;
      break;
    case 'M':
      colour_match();
      break;
    case 'P':
      toggle_picture();
      break;
    case 'Z':
      zap();
      gstate = game_state::jigsaw;
      break;
    default:
      break;
  }
}

// Stage B on the kill pages: mark or unmark the whole page.
void kill_page_keys(int key) {
  if (key == 'A') mark_all(1);
  if (key == 'U') mark_all(0);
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

// Stages A and B: -1 when the program has been asked to end, else whether the table's keys
// applied (rather than the box screen's, the kill pages' or none).
int stages(int key) {
  if (gstate == game_state::anim && leaves_show(key)) cut_show();
  if (!every_state_keys(key)) return -1;
  const bool table = table_keys_apply();
  if (table) {
    table_keys(key);
  } else if (box_keys_apply()) {
    box_keys(key);
  } else if (gstate == game_state::delete1 || (gstate == game_state::help && gstate1 == game_state::delete1)) {
    kill_page_keys(key);
  }
  return table ? 1 : 0;
}

}  // namespace

void key_commands(int key) {
  // The size question takes every key: Esc, N or any other drops the picture, and nothing else.
  if (gpop == popup::sizes) {
    if (!modifier(key)) forget_dropped();
    return;
  }
  const int table = stages(key);
  if (table >= 0) tail(key, table == 1);
}

void key_command_of_row(int key) {
  // The T row tidies around the pointer recorded when help opened, not around the live one.
  if (key == 'T' && table_keys_apply()) {
    tidy();
    return;
  }
  stages(key);
}

}  // namespace game
