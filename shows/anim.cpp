// The show: every piece turns upright and glides home in ganim_k steps; a click skips to the end.
#include <cmath>

#include "shows/anim.h"

#include "kit/kit.h"
#include "model/board.h"
#include "model/puzzle_format.h"
#include "play/joining.h"
#include "shell/sound.h"
#include "state/game_state.h"

namespace game {

piece_anim_type gpce_anim[kMaxPieces + 1];
const int ganim_k = 200;
const int ganim_delay = 20;
int ganim_ms = 0, ganim_state = 1, ganim_int = 0;

namespace {

// Phase 1: every piece upright, each glide one ganim_k-th of its own distance per step.
void anim_setup() {
  for (int i = 1; i <= gtot; ++i) {
    const piece_type& p = gpiece[i];
    piece_anim_type& r = gpce_anim[i];
    glide_piece(i, p.x, p.y);  // upright from now on
    r.anim = 1;
    r.x1 = static_cast<float>(p.x);
    r.y1 = static_cast<float>(p.y);
    r.x2 = static_cast<float>(p.x0);
    r.y2 = static_cast<float>(p.y0);
    r.dx = static_cast<float>(p.x0 - p.x) / ganim_k;
    r.dy = static_cast<float>(p.y0 - p.y) / ganim_k;
  }
  ganim_ms = kit::MilliSecs() + ganim_delay;
  ganim_int = 0;
  ganim_state = 2;
}

// Phase 2: one step for every gliding piece, except in the hold window after the set-up.
void anim_glide() {
  int t = kit::MilliSecs() - ganim_ms;
  if (t >= 0 && t <= ganim_delay) return;
  bool gliding = false;
  for (int i = 1; i <= gtot; ++i) {
    piece_anim_type& r = gpce_anim[i];
    if (r.anim == 0) continue;
    gliding = true;
    r.x1 += r.dx;
    r.y1 += r.dy;
    glide_piece(i, static_cast<int>(r.x1), static_cast<int>(r.y1));
    if (std::fabs(r.x1 - r.x2) < 1 && std::fabs(r.y1 - r.y2) < 1) {
      r.anim = 0;
      glide_piece(i, static_cast<int>(r.x2), static_cast<int>(r.y2));
    }
  }
  if (!gliding) ganim_state = 3;
}

}  // namespace

void start_glide() { ganim_state = 1; }

bool anim(const click_type& click) {
  if (click.left == 1) {
    ganim_state = 3;
    music_stop();
    ganim_int = 1;
  }
  if (ganim_state == 1) {
    anim_setup();
  } else if (ganim_state == 2) {
    anim_glide();
  }
  if (ganim_state == 3) {
    solve();
    ganim_state = 4;
  }
  return click.left == 1;
}

bool show_under_way() { return gstate == game_state::anim && ganim_state != 4; }

void cut_glide() {
  music_stop();
  ganim_int = 1;
  solve();
  ganim_state = 4;
}

}  // namespace game
