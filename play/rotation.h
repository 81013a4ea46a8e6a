// Turning pieces and groups, and the straightening show.
#pragma once

#include "state/game_state.h"

namespace game {

extern int gunrotate_state, gunrotate_i;

// No straightening under way.
void rotation_at_launch();
// The straightening show is to start from its first phase.
void start_straightening();
// A right click on the table turns the carried piece or the piece under the pointer.
void turn_on_right_click();
// One pass of the straightening show; a left click ends it at once (true: the click was taken).
bool unrotate(const click_type& click);
// True while the straightening show turns the pieces pass by pass: the loop then wakes for every
// tick.
bool straightening_under_way();
void unrotate_gp(int g);
void unrotate_all_gps();

}  // namespace game
