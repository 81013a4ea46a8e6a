#include "boxes/box_lists.h"

#include <utility>

#include "kit/kit.h"
#include "model/box_contents.h"

namespace game {

pce_type gord_pce[kMaxPieces + 1];
int gord_pce_n, gord_k;

namespace {

// The loose-piece list's first place, the gap between neighbours and the row height.
constexpr int kFirstX = 29;
constexpr int kFirstY = 106;
constexpr int kGap = 2;
constexpr int kRowStep = 58;

// The first hole of the loose-piece list, 0 when it has none.
int first_hole() {
  for (int j = 1; j <= gord_pce_n; ++j) {
    if (gord_pce[j].n == 0) return j;
  }
  return 0;
}

// Lays the loose-piece list out in rows from the first place, each piece 2 pixels further on than
// the width of the one before it; holes keep their places. What does not fit above the screen's
// bottom row lies on one pile at the bottom-right corner, where it can be seen and reached. The
// number of entries on the pile.
int lay_out_list() {
  const int w = kit::GraphicsWidth();
  const int h = kit::GraphicsHeight();
  int x = kFirstX, y = kFirstY, k = 0;
  bool pile = false;
  for (int j = 1; j <= gord_pce_n; ++j) {
    pce_type& entry = gord_pce[j];
    if (entry.n <= 0) continue;
    entry.x = x;
    entry.y = y;
    if (pile) {
      ++k;
      continue;
    }
    int next = x + gpiece[entry.n].wd + kGap;
    if (next > w - 10) {
      y += kRowStep;
      next = kFirstX;
    }
    if (y > h - 29) {
      pile = true;
      x = w - 29;
      y = h - 29;
    } else {
      x = next;
    }
  }
  return k;
}

}  // namespace

void loose_list_at_launch() {
  for (pce_type& entry : gord_pce) entry = pce_type{};
  gord_pce_n = 0;
  gord_k = 0;
}

int ord(int i) {
  const piece_type& p = gpiece[i];
  return p.gp < 1 && p.box < 1 && p.edge == 0 ? 1 : 0;
}

void rearrange(int* list, int n) {
  if (n == 0) n = kMaxPieces;
  if (n < 1 || n > kMaxPieces) return;
  kit::RandStream random;  // 200 draws a piece: through Rand they would cost a third of a pass
  for (int i = 0; i < n * 100; ++i) {
    const int p = random.Next(1, n);
    const int q = random.Next(1, n);
    std::swap(list[p], list[q]);
  }
}

void ord_init() {
  int list[kMaxPieces + 1] = {};
  int c = 0;
  for (int i = 1; i <= gtot; ++i) {
    if (ord(i) == 1) list[++c] = i;
  }
  rearrange(list, c);
  gord_pce_n = c;
  for (int j = 1; j <= c; ++j) gord_pce[j] = pce_type{list[j], 0, 0};
  gord_k = lay_out_list();
}

void ord_xy() { lay_out_list(); }

void box_remove_gps() {
  for (int i = 1; i <= gbox_pce_n[gbox];) {
    if (gpiece[gbox_pce[gbox][i].n].gp >= 1) {
      box_remove(i);
    } else {
      ++i;
    }
  }
}

void box_inc() {
  choose_box(gbox == 5 ? 1 : gbox + 1);
  box_remove_gps();
}

void box_dec() {
  choose_box(gbox == 1 ? 5 : gbox - 1);
  box_remove_gps();
}

void clear_box() {
  empty_box(gbox);
  ord_init();
}

void box_put_in(int j) {
  if (j < 1 || j > gord_pce_n) return;
  if (!put_in_box(gord_pce[j].n)) return;
  gord_pce[j].n = 0;
}

void box_take_out(int i) {
  if (i < 1 || i > gbox_pce_n[gbox]) return;
  const int p = gbox_pce[gbox][i].n;
  const int hole = first_hole();
  if (hole > 0) {
    gord_pce[hole].n = p;
  } else {
    if (gord_pce_n >= kMaxPieces) return;  // every piece is listed once at most, so never full
    gord_pce[++gord_pce_n].n = p;
    ord_xy();
  }
  take_out_of_box(i);
}

}  // namespace game
