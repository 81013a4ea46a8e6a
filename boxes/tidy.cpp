// Tidying: the loose pieces on show, in a random order, laid centre to centre on the grid the box
// screen uses (rows and columns 58 apart, pieces 2 pixels apart plus their unturned size), in the
// middle rectangle of the table or in the half of it nearest the pointer.
#include "boxes/tidy.h"

#include <algorithm>

#include "boxes/box_lists.h"
#include "kit/kit.h"
#include "model/board.h"
#include "shell/table_drawing.h"
#include "state/game_state.h"

namespace game {

namespace {

constexpr int kMargin = 29;  // from the area's edge to the first centre
constexpr int kGap = 2;
constexpr int kStep = 58;  // between rows or columns
constexpr int kEnd = 10;   // a row or column ends this far from the table's edge

enum class filling { rows_down, rows_up, columns_right, columns_left };

struct area {
  int left, top, right, bottom;
  filling way;
};

// Where the next piece goes; once the heap has started every piece goes onto it.
struct cursor {
  int x = 0, y = 0;
  bool heap = false;
  int heap_count = 0;
};

// The area around the point (px, py) on a w × h table, the first that holds it, borders included;
// false when the point lies off the table.
bool choose_area(int px, int py, int w, int h, area& out) {
  const int q1x = w / 4, q3x = 3 * w / 4, q1y = h / 4, q3y = 3 * h / 4;
  const bool across = px >= 0 && px <= w;
  if (px >= q1x && px <= q3x && py >= q1y && py <= q3y) {
    out = {q1x, q1y, q3x, q3y, filling::rows_down};
  } else if (across && py >= 0 && py <= q1y) {
    out = {0, 0, w, h / 2, filling::rows_down};
  } else if (across && py >= q3y && py <= h) {
    out = {0, h / 2, w, h, filling::rows_up};
  } else if (px >= 0 && px <= q1x && py >= q1y && py <= q3y) {
    out = {0, 0, w / 2, h, filling::columns_right};
  } else if (px >= q3x && px <= w && py >= q1y && py <= q3y) {
    out = {w / 2, 0, w, h, filling::columns_left};
  } else {
    return false;
  }
  return true;
}

cursor first_place(const area& a, int w, int h) {
  cursor c;
  switch (a.way) {
    case filling::rows_down:
      c.x = a.left + kMargin;
      c.y = a.top + kMargin;
      break;
    case filling::rows_up:
      c.x = kMargin;
      c.y = h - kMargin;
      break;
    case filling::columns_right:
      c.x = kMargin;
      c.y = kMargin;
      break;
    case filling::columns_left:
      c.x = w - kMargin;
      c.y = kMargin;
      break;
  }
  return c;
}

// Moves on from the piece p just placed at the cursor: along the row or column, to the next one,
// or onto the heap when the area is full.
void advance(cursor& c, const area& a, const piece_type& p, int w, int h) {
  switch (a.way) {
    case filling::rows_down:
      if (c.x + p.wd + kGap <= a.right - kEnd) {
        c.x += p.wd + kGap;
      } else if (c.y < a.bottom - kStep) {
        c.y += kStep;
        c.x = a.left + kMargin;
      } else {
        c.x += 10;
        c.y += 10;
        c.heap = true;
      }
      break;
    case filling::rows_up:
      c.x += p.wd + kGap;
      if (c.x <= w - kEnd) break;
      if (c.y > h / 2 + kMargin) {
        c.y -= kStep;
        c.x = kMargin;
      } else {
        c.x = w - kMargin;
        c.y = h - kMargin;
        c.heap = true;
      }
      break;
    case filling::columns_left:
      c.y += p.ht + kGap;
      if (c.y <= h - kEnd) break;
      if (c.x > w / 2 + kMargin) {
        c.x -= kStep;
        c.y = kMargin;
      } else {
        c.x = w - kMargin;
        c.y = h - kMargin;
        c.heap = true;
      }
      break;
    case filling::columns_right:
      if (c.y + p.ht + kGap <= h - kEnd) {
        c.y += p.ht + kGap;
      } else if (c.x < w / 2 - kStep) {
        c.x += kStep;
        c.y = kMargin;
      } else {
        c.x = w / 2 - kMargin;  // the heap stands beside the last column, level with p
        c.heap = true;
      }
      break;
  }
}

}  // namespace

void tidy() {
  const int w = kit::GraphicsWidth();
  const int h = kit::GraphicsHeight();
  const int px = gmx != -1 ? gmx : kit::MouseX();
  const int py = gmx != -1 ? gmy : kit::MouseY();
  area a;
  if (!choose_area(px, py, w, h, a)) return;
  hide_tidy_count();

  int list[kMaxPieces + 1] = {};
  int n = 0;
  for (int k = 1; k <= gtot; ++k) {
    if (gpiece[k].gp == 0 && gpiece[k].visible != 0) list[++n] = k;
  }
  if (n == 0) return;
  rearrange(list, n);

  cursor c = first_place(a, w, h);
  for (int i = 1; i <= n; ++i) {
    const piece_type& p = gpiece[list[i]];
    place_piece(list[i], c.x, c.y);
    if (c.heap) {
      ++c.heap_count;
    } else {
      advance(c, a, p, w, h);
    }
  }
  if (c.heap_count > 0) show_tidy_count(c.heap_count, std::min(c.x, w - kMargin), c.y);
}

}  // namespace game
