// The main loop: one pass per event over the game states.
#include "app/main_loop.h"

#include <string>

#include "app/drawing.h"
#include "app/key_commands.h"
#include "app/preferences.h"
#include "app/resources.h"
#include "app/sound.h"
#include "boxes/boxes.h"
#include "kit/kit.h"
#include "model/board.h"
#include "model/dealing.h"
#include "play/joining.h"
#include "play/picking.h"
#include "play/rotation.h"
#include "screens/popups.h"
#include "shows/show.h"

namespace game {

std::string gstate = "title", gstate1;
int gstart = 1, gmouse_visible = 0, gcontrol = 0;
int gmx = -1, gmy = 0;
std::string gmessage;
int gstart_message = 0;
std::string gpop;
int g777 = 0;

namespace {

// Step 1: the current state's work. States without a routine yet do nothing.
void state_work() {
  if (gstate == "title") {
    title();
  } else if (gstate == "anim") {
    anim();
    display();
    if (ganim_state == 4) end_show();
  } else if (gstate == "jigsaw") {
    jigsaw();
  } else if (gstate == "unrotate") {
    unrotate();
    display();
    if (gunrotate_state == 4) gstate = "jigsaw";
  }
}

// Step 4: the game's own pointer, except while a carried piece stands in for it.
void draw_pointer() {
  if (gmouse_visible != 1 || (gmov > 0 && gstate == "jigsaw")) return;
  kit::DrawImage(gpointer, kit::MouseX(), kit::MouseY());
}

// Whether the pointer lies on the table's help picture as the help screen draws it.
bool pointer_on_help_picture() {
  load_help(0);
  if (!ghelp[0]) return false;
  return cmouse_in(ghelp[0], 0, 0, kit::ImageWidth(ghelp[0]), kit::ImageHeight(ghelp[0])) == 1;
}

// A click that leaves the help screen over the table acts on the table at once.
void pass_click_to_table() {
  swatch();
  if (gleft_click == 1) picture();
  if (gleft_click == 1) jigsaw_left_click();
}

// Step 7: a left click that no state took.
void settle_left_click() {
  if (gleft_click != 1) return;
  if (gstate == "help") {
    gstate = gstate1;
    if (!pointer_on_help_picture() && gstate == "jigsaw") pass_click_to_table();
  } else if (gauto_help == 1) {
    gstate1 = gstate;
    gstate = "help";
    gmx = g_mx;
    gmy = g_my;
  }
  gleft_click = 0;
}

// Step 10: the preview picture being dragged follows the pointer.
void carry_picture() {
  if (gpic_carrying != 1) return;
  gpic_x = g_mx - gpic_dx;
  gpic_y = g_my - gpic_dy;
}

// Step 12: the carried piece follows the pointer, and its group follows it turned as it is.
void carry_piece() {
  if (gmov < 1 || gmov > gtot) return;
  gpiece[gmov].x = g_mx - gmdx;
  gpiece[gmov].y = g_my - gmdy;
  align(gmov);
}

void mouse_down(int button) {
  gmessage = "";
  gstart_message = 0;
  if (button == 2 || (button == 1 && gcontrol == 1)) {
    if (gstate == "jigsaw" || gstate == "box") gright_click = 1;
  } else if (button == 1) {
    gleft_click = 1;
  }
}

}  // namespace

void main_pass() {
  state_work();
  if (!gmessage.empty()) message(gmessage, 0, 0.5f);
  pop_display();
  draw_pointer();
  kit::Flip(1);
  g_mx = kit::MouseX();
  g_my = kit::MouseY();
  settle_left_click();
  completion_check();
  kit::WaitEvent();
  handle_event();
  carry_picture();
  if (gleft_click == 1) pop_check();
  carry_piece();
  if (kit::AppTerminate()) end_program();
}

void main_loop() {
  while (!end_requested()) main_pass();
}

void handle_event() {
  switch (kit::EventID()) {
    case kit::EVENT_KEYDOWN:
      gmessage = "";
      gstart_message = 0;
      key_commands(kit::EventData());
      break;
    case kit::EVENT_KEYUP:
      if (kit::EventData() == kit::KEY_LCONTROL || kit::EventData() == kit::KEY_RCONTROL) gcontrol = 0;
      break;
    case kit::EVENT_MOUSEDOWN:
      mouse_down(kit::EventData());
      break;
    case kit::EVENT_APPTERMINATE:
      end_program();
      break;
    default:
      break;
  }
}

void completion_check() {
  if (gfinale != 0 || complete() == 0) return;  // a finished table is not scanned again every pass
  music_start();
  shuffle();
  wow();
  gfinale = 1;
}

void title() {
  if (gname.empty()) load_sorla();
  wow();
  gstart_message = 1;
}

void all() {
  for (int i = 1; i <= gtot; ++i) gpiece[i].visible = 1;
  for (int b = 1; b <= 5; ++b) gbox_vis[b] = 1;
  group_vis = 1;
  gorphan_vis = 1;
}

void wow() {
  all();
  gstate = "anim";
  ganim_state = 1;
}

}  // namespace game
