// Where a show leaves the game: the table, or help over it after the opening.
#include "app/show_commands.h"

#include "app/main_loop.h"
#include "model/board.h"
#include "shell/display_modes.h"
#include "shows/anim.h"
#include "shows/flash.h"
#include "shows/zoom.h"
#include "state/game_state.h"

namespace game {

void end_show() {
  if (gstart == 0) {
    if (gname == "4975red_mixer") flash("You have just completed QX number 1000!");
    gstate = game_state::jigsaw;
    return;
  }
  if (ganim_int == 0 && gauto_help == 1) {
    if (gfull_screen == 0) zoom();
    gstate1 = game_state::jigsaw;
    gstate = game_state::help;
  } else {
    gstate = game_state::jigsaw;
  }
  end_opening();
}

void replay_show() {
  finale_done();
  wow();
}

void cut_show() {
  put_down();
  cut_glide();
  gstate = game_state::jigsaw;
  if (gstart == 1) end_opening();
}

void end_opening() {
  gstart = 0;
  gmouse_visible = 1;
}

}  // namespace game
