// The main loop: one pass per event over the game states.
#include "app/main_loop.h"

#include <string>

#include "app/deal_commands.h"
#include "app/drop_commands.h"
#include "app/help_commands.h"
#include "app/key_commands.h"
#include "app/library_commands.h"
#include "app/popup_answers.h"
#include "app/preference_screen.h"
#include "app/recovery_commands.h"
#include "app/show_commands.h"
#include "boxes/box_screen.h"
#include "kit/kit.h"
#include "model/board.h"
#include "model/dealing.h"
#include "play/joining.h"
#include "play/picking.h"
#include "play/rotation.h"
#include "play/visibility.h"
#include "screens/help_pages.h"
#include "screens/popups.h"
#include "shell/end_program.h"
#include "shell/messages.h"
#include "shell/resources.h"
#include "shell/sound.h"
#include "shell/table_drawing.h"
#include "shows/anim.h"
#include "state/game_state.h"

namespace game {

namespace {

// The current state's work with the pass's clicks; true when it took the left click.
bool state_work(const click_type& click) {
  bool took = false;
  switch (gstate) {
    case game_state::title:
      title();
      break;
    case game_state::anim:
      took = anim(click);
      display();
      if (ganim_state == 4) end_show();
      break;
    case game_state::jigsaw:
      took = jigsaw(click);
      break;
    case game_state::box: {
      const box_click left = box1(click);
      took = left != box_click::none;
      if (left == box_click::back_to_table) gstate = game_state::jigsaw;
      break;
    }
    case game_state::new1:
      took = new1(click);
      break;
    case game_state::delete1:
      took = delete1(click);
      break;
    case game_state::load1:
      took = load1(click);
      break;
    case game_state::unrotate:
      took = unrotate(click);
      display();
      if (gunrotate_state == 4) gstate = game_state::jigsaw;
      break;
    case game_state::help:
      took = help(click);
      break;
    case game_state::prefer:
      took = prefer(click);
      break;
  }
  return took;
}

// The pass's clicks go to the state's work: a left click it took is let go, and a right click
// is for this one pass.
void take_clicks() {
  const click_type click = gclick;
  if (state_work(click)) gclick.left = 0;
  gclick.right = 0;
}

// The game's own pointer, except while a carried piece stands in for it.
void draw_pointer() {
  if (gmouse_visible != 1 || (gmov > 0 && gstate == game_state::jigsaw)) return;
  if (kit::MouseInWindow() == 0) return;  // no arrow left painted at the edge the pointer crossed
  kit::DrawImage(gpointer, kit::MouseX(), kit::MouseY());
}

// Whether the pointer lies on the help picture of the page as the help screen draws it.
bool pointer_on_help_picture(int page) {
  if (page < 0) return false;
  load_help(page);
  const kit::Image& picture = ghelp[page];
  if (!picture) return false;
  return cmouse_in(picture, 0, 0, kit::ImageWidth(picture), kit::ImageHeight(picture)) == 1;
}

// A click that leaves the help screen over the table acts on the table at once.
void pass_click_to_table() {
  if (swatch() || picture()) return;  // the swatch or the preview picture took it
  jigsaw_left_click();
}

// A left click that no state took.
void settle_left_click() {
  if (gclick.left != 1) return;
  if (gstate == game_state::help) {
    const int page = help_page(gstate1);
    gstate = gstate1;
    if (!pointer_on_help_picture(page)) {
      if (gstate == game_state::jigsaw) pass_click_to_table();
      if (gstate == game_state::box) box_which();
    }
  } else if (gauto_help == 1) {
    gstate1 = gstate;
    gstate = game_state::help;
    gmx = g_mx;
    gmy = g_my;
  }
  gclick.left = 0;
}

// The screen has settled: the pass was brought by a tick (or by nothing, a test's empty wait),
// not by input, and drew the frame already on show. Input is acted on partly after the flip: the
// pending click is settled after it (help opens or closes, a piece is picked up), and the carried
// piece and the dragged preview picture are placed from the pointer read before the wait, so they
// reach a still pointer one pass later. The pass after input, and after a changed frame, may
// still change what is shown; a tick keeps them coming until one changes nothing.
bool screen_settled() {
  const int event = kit::EventID();
  return (event == kit::EVENT_TIMERTICK || event == kit::EVENT_NONE) && kit::FrameChanged() == 0;
}

// Whether anything on screen changes with time now: the opening, a show or the straightening
// moving pass by pass, or a screen not yet settled since the last input or change. Otherwise the
// loop sleeps until input comes: the message box, the pop-ups, the pages and the table stand
// still, and the pointer, which a carried piece follows, wakes the loop as it moves.
bool changes_with_time() {
  return gstate == game_state::title || show_under_way() || straightening_under_way() || drop_work_under_way() ||
         !screen_settled();
}

// The window's close button asks as Esc on the table does; pressed again, like Esc or yes to the
// question, it quits. During the opening show, which Esc ends at once, so does the button. While a
// dropped picture is checked or cut, the question comes at once over its progress.
void close_button() {
  clear_message();
  gstart_message = 0;
  if (gpop == popup::X) {
    quit_game();  // the second press, the question's answer
    return;
  }
  if (gstate == game_state::anim && gstart == 1) {
    end_program();
    return;
  }
  if (gpop == popup::sizes) forget_dropped();  // the picture waiting for its size is let go
  pop_up(popup::X);
  put_down();
}

void mouse_down(int button) {
  clear_message();
  gstart_message = 0;
  if (drop_work_under_way() && gpop != popup::X) return;  // only the quit question takes a click meanwhile
  if (button == 2 || (button == 1 && gcontrol == 1)) {
    if (gstate == game_state::jigsaw || gstate == game_state::box) gclick.right = 1;
  } else if (button == 1) {
    gclick.left = 1;
  }
}

}  // namespace

void main_pass() {
  offer_recovered_table();  // drawn in this very pass
  settle_drop_work();
  take_clicks();
  if (!gmessage.empty()) message(gmessage, 0, 0.5f);
  draw_drop_work();
  pop_display();
  draw_pointer();
  kit::Flip(1);
  g_mx = kit::MouseX();
  g_my = kit::MouseY();
  settle_left_click();
  completion_check();
  // The record of the table is written here, where the frame is on show and the loop would sleep:
  // never on the way to a frame.
  const bool busy = changes_with_time();
  const int record_due = keep_recovery_record(busy);
  kit::WaitEvent(busy ? kit::WAIT_TICK : kit::WAIT_INPUT, record_due);
  handle_event();
  drag_preview(g_mx, g_my);  // the preview picture being dragged follows the pointer
  if (gclick.left == 1 && pop_check()) gclick.left = 0;
  carry_to(g_mx, g_my);  // the carried piece follows the pointer, its group turned as it is
  if (kit::AppTerminate()) end_program();
}

void main_loop() {
  while (!end_requested()) main_pass();
}

void handle_event() {
  switch (kit::EventID()) {
    case kit::EVENT_KEYDOWN:
      clear_message();
      gstart_message = 0;
      key_commands(kit::EventData());
      break;
    case kit::EVENT_KEYUP:
      if (kit::EventData() == kit::KEY_LCONTROL || kit::EventData() == kit::KEY_RCONTROL) gcontrol = 0;
      break;
    case kit::EVENT_MOUSEDOWN:
      mouse_down(kit::EventData());
      break;
    case kit::EVENT_DROP:
      drop_files(kit::DroppedFiles());
      break;
    case kit::EVENT_APPTERMINATE:
      end_program();
      break;
    case kit::EVENT_CLOSE:
      close_button();
      break;
    default:
      break;
  }
}

void completion_check() {
  if (gfinale != 0 || complete() == 0) return;  // a finished table is not scanned again every pass
  put_down();                                   // a puzzle finished while carried is put down for its show
  music_start();
  shuffle();
  wow();
  finale_done();
}

void title() {
  if (gname.empty()) load_sorla();
  wow();
  gstart_message = 1;
}

void wow() {
  put_down();  // a carried piece goes down where it is: the show moves every piece
  all();
  gstate = game_state::anim;
  start_glide();
}

}  // namespace game
