// The five boxes and the loose-piece list.
#pragma once

#include "model/board.h"

namespace game {

extern int gbox;
extern pce_type gbox_pce[6][kMaxPieces + 1];
extern int gbox_pce_n[6];
extern int gbox_vis[6];
extern pce_type gord_pce[kMaxPieces + 1];
extern int gord_pce_n, gord_k;

void box_visible();
void boxes_visible();
void zap();

}  // namespace game
