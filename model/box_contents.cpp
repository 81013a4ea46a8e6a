// The contents of the five boxes.
#include "model/box_contents.h"

#include "model/board.h"
#include "model/puzzle_format.h"

namespace game {

int gbox;
pce_type gbox_pce[6][kMaxPieces + 1];
int gbox_pce_n[6];
int gbox_vis[6];

void box_contents_at_launch() {
  // All six rows are cleared, row 0 too, though only boxes 1 to 5 are used.
  gbox = 1;
  for (int b = 0; b <= 5; ++b) {
    for (pce_type& slot : gbox_pce[b]) slot = pce_type{};
    gbox_pce_n[b] = 0;
    gbox_vis[b] = 0;
  }
}

void choose_box(int b) { gbox = b; }

void show_box(int b, int v) { gbox_vis[b] = v; }

void set_show_switches(int v) {
  for (int b = 1; b <= 5; ++b) gbox_vis[b] = v;
  // Besides the five boxes, the board's switches for joined and loose pieces are set as well.
  set_group_vis(v);
  set_orphan_vis(v);
}

void boxes_init() {
  // A box number from a damaged saved jigsaw names no box: the piece is loose, not lost.
  for (int i = 1; i <= gtot; ++i) {
    if (gpiece[i].box < 0 || gpiece[i].box > 5) gpiece[i].box = 0;
  }
  // Only loose pieces (group 0) are listed, in piece-number order from slot 1; a joined piece
  // keeps its box field but appears in no list. A box is on show if any piece listed in it is
  // visible.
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
  // Later slots, with their drawn places, shift down one. The freed last slot gets piece 0, and a
  // k outside 1 to n changes nothing.
  for (int i = k; i < n; ++i) slots[i] = slots[i + 1];
  slots[n].n = 0;
  gbox_pce_n[gbox] = n - 1;
}

void set_slot_place(int i, int x, int y) {
  gbox_pce[gbox][i].x = x;
  gbox_pce[gbox][i].y = y;
}

bool put_in_box(int p) {
  int& count = gbox_pce_n[gbox];
  // Fails for a piece number outside 1 to gtot, or when the current box already holds kMaxPieces.
  if (p < 1 || p > gtot || count >= kMaxPieces) return false;
  gbox_pce[gbox][++count].n = p;
  gpiece[p].box = gbox;
  gpiece[p].visible = 1;
  mark_unsaved_progress();
  return true;
}

void take_out_of_box(int i) {
  // The piece number is read before box_remove shifts the slots.
  const int p = gbox_pce[gbox][i].n;
  gpiece[p].visible = 0;
  gpiece[p].box = 0;
  box_remove(i);
  mark_unsaved_progress();
}

void empty_box(int b) {
  // Each piece taken out marks progress; a box that holds none marks none.
  for (int i = 1; i <= gtot; ++i) {
    if (gpiece[i].box != b) continue;
    gpiece[i].box = 0;
    mark_unsaved_progress();
  }
  for (int i = 1; i <= gbox_pce_n[b]; ++i) gbox_pce[b][i].n = 0;
  gbox_pce_n[b] = 0;
}

void empty_boxes() {
  // Only the counts are reset; slot entries stay as they were.
  for (int b = 1; b <= 5; ++b) gbox_pce_n[b] = 0;
}

}  // namespace game
