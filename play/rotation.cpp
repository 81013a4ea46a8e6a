// Turning a piece and its group a quarter turn, and the straightening show that turns everything
// on the table upright.
#include "play/rotation.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "model/board.h"
#include "model/puzzle_format.h"
#include "play/picking.h"
#include "play/visibility.h"
#include "state/game_state.h"

namespace game {

int gunrotate_state;
int gunrotate_i;

void rotation_at_launch() {
  gunrotate_state = 0;
  gunrotate_i = 0;
}

namespace {

// How far in from the table's edge a group being straightened is put when its pivot lay beyond it.
constexpr int kPivotInset = 20;

// Phase 1: everything on show, every group upright about its middle piece.
void unrotate_groups() {
  all();
  unrotate_all_gps();
  gunrotate_i = 1;
  gunrotate_state = 2;
}

// Phase 2: the next turned piece stands upright; one piece per pass.
void unrotate_next_piece() {
  int k = 0;
  for (int i = std::max(gunrotate_i, 1); i <= gtot; i++) {
    if (gpiece[i].a > 0) {
      k = i;
      break;
    }
  }
  if (k > 0) turn_piece(k, 0);
  if (k == 0 || k == gtot) {
    gunrotate_state = 3;
  } else {
    gunrotate_i = k + 1;
  }
}

// Phase 3: the rest upright at once; the show is over.
void unrotate_finish() {
  for (int i = std::max(gunrotate_i, 1); i <= gtot; i++) turn_piece(i, 0);
  gunrotate_state = 4;
}

}  // namespace

void start_straightening() { gunrotate_state = 1; }

// A pending right click turns the carried piece, or else the topmost piece under the pointer, a
// quarter turn clockwise; its group swings about it.
void turn_on_right_click() {
  const int k = (gmov >= 1 && gmov <= gtot) ? gmov : which();
  if (k == 0) return;
  turn_piece(k, gpiece[k].a >= 3 || gpiece[k].a < 0 ? 0 : gpiece[k].a + 1);
  align(k);
}

// One pass of the straightening show. A click ends it at once with everything upright.
bool unrotate(const click_type& click) {
  if (click.left == 1) {
    // Groups are straightened as groups even when the click arrives before phase 1 ran, so
    // that no group is left with its members turned but not moved.
    if (gunrotate_state == 1) unrotate_groups();
    unrotate_finish();
    return true;
  }
  if (gunrotate_state == 1) {
    unrotate_groups();
  } else if (gunrotate_state == 2) {
    unrotate_next_piece();
  } else if (gunrotate_state == 3) {
    unrotate_finish();
  }
  return false;
}

bool straightening_under_way() { return gstate == game_state::unrotate && gunrotate_state != 4; }

// Turns group g upright about its middle cell's piece. When that piece is not a member, it
// stands in for the member that would lie there and is then given back untouched.
void unrotate_gp(int g) {
  if (g <= 0) return;
  int rmin = INT_MAX, rmax = INT_MIN, cmin = INT_MAX, cmax = INT_MIN;
  int last = 0;
  for (int r = 1; r <= gnr; r++) {
    for (int c = 1; c <= gnc; c++) {
      const int k = num(r, c);
      if (k < 1 || k > gtot || gpiece[k].gp != g) continue;
      rmin = std::min(rmin, r);
      rmax = std::max(rmax, r);
      cmin = std::min(cmin, c);
      cmax = std::max(cmax, c);
      last = k;
    }
  }
  if (last == 0) return;
  const int mid = num((rmin + rmax) / 2, (cmin + cmax) / 2);
  if (mid < 1 || mid > gtot) return;
  const piece_type& pivot = gpiece[mid];
  const bool borrowed = pivot.gp != g;
  const int keep_x = pivot.x, keep_y = pivot.y, keep_a = pivot.a, keep_gp = pivot.gp;
  if (borrowed) {
    set_piece_group(mid, g);
    align(last);
  }
  for (int k = 1; k <= gtot; k++) {
    if (gpiece[k].gp == g) turn_piece(k, 0);
  }
  // The pivot stays on the table, kPivotInset in from an edge it was beyond, so that the upright
  // group does too.
  int x = pivot.x, y = pivot.y;
  if (x < 0) x = kPivotInset;
  if (x > kTableWidth) x = kTableWidth - kPivotInset;
  if (y < 0) y = kPivotInset;
  if (y > kTableHeight) y = kTableHeight - kPivotInset;
  place_piece(mid, x, y);
  align(mid);
  if (borrowed) {
    place_piece(mid, keep_x, keep_y);
    turn_piece(mid, keep_a);
    set_piece_group(mid, keep_gp);
  }
}

// Every group in use upright, each once, in order of its lowest-numbered piece.
void unrotate_all_gps() {
  std::vector<int> done;
  for (int k = 1; k <= gtot; k++) {
    const int g = gpiece[k].gp;
    if (g <= 0) continue;
    if (std::find(done.begin(), done.end(), g) != done.end()) continue;
    done.push_back(g);
    unrotate_gp(g);
  }
}

}  // namespace game
