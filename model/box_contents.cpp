// The contents of the five boxes and the loose-piece list.
#include "model/box_contents.h"

#include "model/board.h"
#include "model/puzzle_format.h"

namespace game {

int gbox;
pce_type gbox_pce[6][kMaxPieces + 1];
int gbox_pce_n[6];
int gbox_vis[6];
pce_type gord_pce[kMaxPieces + 1];
int gord_pce_n, gord_k;

void box_contents_at_launch() {
  gbox = 1;
  for (int b = 0; b <= 5; ++b) {
    for (pce_type& slot : gbox_pce[b]) slot = pce_type{};
    gbox_pce_n[b] = 0;
    gbox_vis[b] = 0;
  }
  for (pce_type& entry : gord_pce) entry = pce_type{};
  gord_pce_n = 0;
  gord_k = 0;
}

void empty_boxes() {
  for (int b = 1; b <= 5; ++b) gbox_pce_n[b] = 0;
}

}  // namespace game
