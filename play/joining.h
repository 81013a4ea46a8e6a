// Joining dropped pieces to their neighbours, and completion.
#pragma once

#include "model/board.h"

namespace game {

int close(const piece_type& p, const piece_type& q);
void process();
void edge_check();
int complete();
void solve();

}  // namespace game
