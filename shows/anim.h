// The show in which every piece glides home.
#pragma once

#include "model/puzzle_format.h"
#include "state/game_state.h"

namespace game {

struct piece_anim_type {
  float x1 = 0, y1 = 0;
  float x2 = 0, y2 = 0;
  float dx = 0, dy = 0;
  int anim = 0;
};

extern piece_anim_type gpce_anim[kMaxPieces + 1];
extern const int ganim_k;
extern const int ganim_delay;
extern int ganim_ms, ganim_state, ganim_int;

// The show starts from its set-up on its next pass.
void start_glide();
// One pass of the show; a left click skips to its end (true: the click was taken).
bool anim(const click_type& click);
// True while a show moves the pieces pass by pass: the loop then wakes for every tick.
bool show_under_way();
// Ends the glide at once, as a click does: every piece home in one group, the music stopped; the
// show is over (cut short).
void cut_glide();

}  // namespace game
