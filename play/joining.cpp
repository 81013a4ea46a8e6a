// Joining a dropped piece or group to every neighbour that lies where it belongs, and recognising
// the finished puzzle.
#include "play/joining.h"

#include <cstdlib>

#include "model/board.h"
#include "shell/sound.h"

namespace game {

namespace {

// Joins neighbour q to the dropped piece m when q is on show and lies where it belongs.
// fresh is the number of the new group, 0 until the first join of this drop.
void try_join(int m, int q, int held_group, int& fresh) {
  if (q < 1 || q > gtot) return;
  if (gpiece[q].visible != 1) return;
  if (!close(gpiece[m], gpiece[q])) return;
  click();
  if (fresh == 0) {
    fresh = gp_curr + 1;
    if (held_group == 0) set_piece_group(m, fresh);
  }
  if (gpiece[q].gp == 0) {
    set_piece_group(q, fresh);
  } else {
    regroup(gpiece[q].gp, fresh);
  }
}

// Offers the four neighbours of piece p, north, east, west, south, skipping those already in
// the held group (a loose piece has no group to skip).
void try_neighbours(int m, int p, int held_group, int& fresh) {
  const int around[4] = {gpiece[p].n, gpiece[p].e, gpiece[p].w, gpiece[p].s};
  for (int q : around) {
    if (q < 1 || q > gtot) continue;
    if (held_group > 0 && gpiece[q].gp == held_group) continue;
    try_join(m, q, held_group, fresh);
  }
}

}  // namespace

// 1 when q lies, within the joining tolerance, where it belongs next to p and is turned alike.
int close(const piece_type& p, const piece_type& q) {
  if (p.a != q.a) return 0;
  int dx = p.x0 - q.x0;
  int dy = p.y0 - q.y0;
  turn_offset(p.a, dx, dy);
  return std::abs(p.x - dx - q.x) < glim && std::abs(p.y - dy - q.y) < glim ? 1 : 0;
}

// The carried piece gmov has just been put down: every fitting neighbour of it, or of its group,
// joins it under a fresh group number, and the new group is pulled into line with the held piece.
void process() {
  const int m = gmov;
  if (m < 1 || m > gtot) return;
  const int held_group = gpiece[m].gp;
  int fresh = 0;
  if (held_group == 0) {
    try_neighbours(m, m, 0, fresh);
  } else {
    for (int p = 1; p <= gtot; p++) {
      if (gpiece[p].gp == held_group) try_neighbours(m, p, held_group, fresh);
    }
  }
  if (fresh > 0) {
    if (held_group > 0) regroup(held_group, fresh);
    align(m);
    set_last_group(gp_curr + 1);
  }
  edge_check();
}

// A group that holds a border piece counts as border throughout.
void edge_check() {
  for (int k = 1; k <= gtot; k++) {
    if (gpiece[k].edge == 0 || gpiece[k].gp <= 0) continue;
    set_group_edge(gpiece[k].gp);
  }
}

// 1 when every piece lies in piece 1's group and that group is upright.
int complete() {
  if (gtot < 1) return 0;
  const int g = gpiece[1].gp;
  if (g == 0 || gpiece[1].a != 0) return 0;
  for (int k = 2; k <= gtot; k++) {
    if (gpiece[k].gp != g) return 0;
  }
  return 1;
}

// Every piece at home, upright, in one group, which holds the border and so is border throughout.
void solve() {
  for (int k = 1; k <= gtot; k++) settle_piece(k, 1);
  // Keeps gp_curr + 1 a fresh group number.
  if (gp_curr < 1) set_last_group(1);
  edge_check();
}

}  // namespace game
