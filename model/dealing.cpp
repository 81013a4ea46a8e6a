/*
 * Deals the loaded puzzle by writing straight into the shared board state (gpiece, gtot, gp_curr,
 * the table colour): random scattering, the flags of a new game, the easy layout and the kept
 * colour.
 */
#include "model/dealing.h"

#include <numeric>
#include <utility>
#include <vector>

#include "kit/kit.h"
#include "model/board.h"
#include "model/box_contents.h"
#include "model/puzzle_format.h"
#include "state/game_state.h"

namespace game {

namespace {

// The column of loose pieces that an easy deal sets out to the right of the table.
constexpr int kEasyColumn = 10;

}  // namespace

void p_rand(piece_type& p) {
  // Half the piece's size is kept clear on each side, so a piece 100 wide on the 800-wide table
  // gets its centre between 50 and 750.
  p.x = kit::Rand(p.wd / 2, kTableWidth - p.wd / 2);
  p.y = kit::Rand(p.ht / 2, kTableHeight - p.ht / 2);
}

void shuffle() {
  for (int k = 1; k <= gtot; ++k) {
    piece_type& p = gpiece[k];
    p_rand(p);
    p.a = kit::Rand(0, 3);
    p.gp = 0;
    p.visible = 1;
    p.box = 0;
  }
  gp_curr = 0;
}

void reset_board() {
  gunsaved_progress = 0;  // another game begins
  gfrom_saved_jigsaw = 0;
  gpic_visible = 0;
  gmov = 0;
  gfinale = 0;
  gbox = 1;
  for (int r = 1; r <= gnr; ++r) {
    for (int c = 1; c <= gnc; ++c) {
      gpiece[num(r, c)].edge = on_border(r, c);
    }
  }
  group_vis = 1;
  gorphan_vis = 1;
}

void easy_layout() {
  std::vector<int> order(gtot);
  std::iota(order.begin(), order.end(), 1);
  if (gtot >= 2) {
    for (int i = 0; i < (gtot - 1) * 100; ++i) {
      const int p = kit::Rand(gtot - 1, 1);
      const int q = kit::Rand(gtot - 1, 1);
      std::swap(order[p], order[q]);
    }
  }
  for (int i = 0; i < gtot; ++i) {
    piece_type& pc = gpiece[order[i]];
    pc.a = 0;
    if (i < kEasyColumn) {
      pc.x = 850;
      pc.y = 30 + 75 * i;
    } else {
      pc.x = pc.x0;
      pc.y = pc.y0;
      pc.gp = 1;
    }
  }
  // Group 1 exists only when some piece went home, which needs more than ten pieces; with ten or
  // fewer no group is current.
  if (gtot > kEasyColumn) gp_curr = 1;
}

void apply_kept_colour() {
  if (gbgd_save == 0) return;
  gred = gredk;
  green = greenk;
  gblue = gbluek;
}

}  // namespace game
