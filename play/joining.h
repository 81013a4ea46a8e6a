// Joining dropped pieces to their neighbours, and completion.
#pragma once

#include "model/board.h"

namespace game {

int close(const piece_type& p, const piece_type& q);
void process();
void edge_check();
int complete();
// Every piece home, upright, in group 1: the end of a show, which leaves unsaved progress as it was.
void solve();

}  // namespace game
