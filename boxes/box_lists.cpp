#include "boxes/box_lists.h"

#include <utility>

#include "kit/kit.h"
#include "model/box_contents.h"

namespace game {

namespace {

// The loose-piece list's first place, the gap between neighbours and the row height.
constexpr int kFirstX = 29;
constexpr int kFirstY = 106;
constexpr int kGap = 2;
constexpr int kRowStep = 58;

}  // namespace

int ord(int i) {
  const piece_type& p = gpiece[i];
  return p.gp < 1 && p.box < 1 && p.edge == 0 ? 1 : 0;
}

void rearrange(int* list, int n) {
  if (n == 0) n = kMaxPieces;
  for (int i = 0; i < n * 100; ++i) {
    const int p = kit::Rand(1, n);
    const int q = kit::Rand(1, n);
    std::swap(list[p], list[q]);
  }
}

void ord_init() {
  const int w = kit::GraphicsWidth();
  const int h = kit::GraphicsHeight();
  int list[kMaxPieces + 1] = {};
  int c = 0;
  for (int i = 1; i <= gtot; ++i) {
    if (ord(i) == 1) list[++c] = i;
  }
  rearrange(list, c);
  gord_pce_n = c;
  int x = kFirstX, y = kFirstY, k = 0;
  bool pile = false;
  for (int j = 1; j <= c; ++j) {
    gord_pce[j] = pce_type{list[j], x, y};
    if (pile) {
      ++k;
      continue;
    }
    int next = x + gpiece[list[j]].wd + kGap;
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
  gord_k = k;
}

void ord_xy() {
  const int w = kit::GraphicsWidth();
  const int h = kit::GraphicsHeight();
  int x = kFirstX, y = kFirstY;
  for (int j = 1; j <= gord_pce_n; ++j) {
    pce_type& entry = gord_pce[j];
    if (entry.n <= 0) continue;
    entry.x = x;
    entry.y = y;
    x += gpiece[entry.n].wd + kGap;
    if (x > w - 10) {
      y += kRowStep;
      x = kFirstX;
    }
    if (y > h - 29) y += kRowStep;
  }
}

void boxes_init() {
  for (int b = 1; b <= 5; ++b) {
    gbox_vis[b] = 0;
    int count = 0;
    for (int i = 1; i <= gtot; ++i) {
      if (gpiece[i].gp != 0 || gpiece[i].box != b) continue;
      gbox_pce[b][++count].n = i;
      if (gpiece[i].visible != 0) gbox_vis[b] = 1;
    }
    gbox_pce_n[b] = count;
  }
}

void box_remove(int k) {
  pce_type* slots = gbox_pce[gbox];
  const int n = gbox_pce_n[gbox];
  if (k < 1 || k > n) return;
  for (int i = k; i < n; ++i) slots[i] = slots[i + 1];
  slots[n].n = 0;
  gbox_pce_n[gbox] = n - 1;
}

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
  gbox = gbox == 5 ? 1 : gbox + 1;
  box_remove_gps();
}

void box_dec() {
  gbox = gbox == 1 ? 5 : gbox - 1;
  box_remove_gps();
}

void clear_box() {
  for (int i = 1; i <= gtot; ++i) {
    if (gpiece[i].box == gbox) gpiece[i].box = 0;
  }
  for (int i = 1; i <= gbox_pce_n[gbox]; ++i) gbox_pce[gbox][i].n = 0;
  gbox_pce_n[gbox] = 0;
  ord_init();
}

}  // namespace game
