/*
 * Holds the board's state as globals, and the routines that change it. Changes by the player's
 * hand go through change(), which sets gunsaved_progress and counts gtable_changes only when a
 * value really differs. glide_piece, settle_piece, lay_piece and align write records directly, so
 * they mark nothing. Carrying runs pick_up, then carry_to for each pointer move, then put_down.
 */
#include "model/board.h"

#include <string>
#include <vector>

#include "kit/kit.h"
#include "model/puzzle_format.h"

namespace game {

piece_type gpiece[kMaxPieces + 1];
int gz[kMaxPieces + 1];
int gtot, gnr, gnc;
int gp_curr;
int gmov, gmdx, gmdy;
const int glim = 10;
int group_vis, gorphan_vis;
int gfinale;
std::string gname, gjigsaw_dir;
int gunsaved_progress;
int gfrom_saved_jigsaw;
int gtable_changes;

kit::Image gpic_img;
int gpic_x, gpic_y, gpic_w, gpic_h;
int gpic_visible, gpic_carrying, gpic_dx, gpic_dy;

// Row-major from 1, e.g. with gnc 4, row 2, column 3 gives 4 + 3 = 7.
int num(int r, int c) {
  if (r < 1 || r > gnr || c < 1 || c > gnc) return 0;
  return (r - 1) * gnc + c;
}

int on_border(int r, int c) { return (r == 1 || r == gnr || c == 1 || c == gnc) ? 1 : 0; }

void turn_offset(int a, int& dx, int& dy) {
  const int x = dx;
  const int y = dy;
  // Folds any count, negative too, into 0 to 3: -1 becomes 3. With a 1, (10, 0) becomes (0, 10), a
  // quarter turn clockwise when y grows downwards.
  switch (((a % 4) + 4) % 4) {
    case 1:
      dx = -y;
      dy = x;
      break;
    case 2:
      dx = -x;
      dy = -y;
      break;
    case 3:
      dx = y;
      dy = -x;
      break;
    default:
      break;
  }
}

void align(int k) {
  if (k < 1 || k > gtot) return;
  const piece_type& m = gpiece[k];
  if (m.gp <= 0) return;
  // Each other piece of k's group sits at its home offset from k, turned as k is, and takes k's
  // turn. The records are set directly, so align marks no progress; carry_to's place_piece does.
  for (int j = 1; j <= gtot; ++j) {
    piece_type& p = gpiece[j];
    if (j == k || p.gp != m.gp) continue;
    int dx = p.x0 - m.x0;
    int dy = p.y0 - m.y0;
    turn_offset(m.a, dx, dy);
    p.a = m.a;
    p.x = m.x + dx;
    p.y = m.y + dy;
  }
}

namespace {

// A value of a piece set by the player's hand: a change is unsaved progress.
void change(int& value, int to) {
  // Setting a value to what it already holds is no change, so it is neither unsaved progress nor a
  // table change.
  if (value == to) return;
  value = to;
  gunsaved_progress = 1;
  ++gtable_changes;
}

}  // namespace

void table_saved() {
  gunsaved_progress = 0;
  gfrom_saved_jigsaw = 1;
}

void mark_unsaved_progress() {
  gunsaved_progress = 1;
  ++gtable_changes;
}

void place_piece(int k, int x, int y) {
  change(gpiece[k].x, x);
  change(gpiece[k].y, y);
}

void turn_piece(int k, int a) { change(gpiece[k].a, a); }

void show_piece(int k, int v) {
  // A visibility change counts as a table change but is not by itself unsaved progress.
  if (gpiece[k].visible == v) return;
  gpiece[k].visible = v;
  ++gtable_changes;
}

void set_piece_group(int k, int g) { change(gpiece[k].gp, g); }

void home_piece(int k) {
  piece_type& p = gpiece[k];
  change(p.x, p.x0);
  change(p.y, p.y0);
  change(p.a, 0);
}

void glide_piece(int k, int x, int y) {
  piece_type& p = gpiece[k];
  p.x = x;
  p.y = y;
  p.a = 0;
}

void settle_piece(int k, int g) {
  glide_piece(k, gpiece[k].x0, gpiece[k].y0);
  gpiece[k].gp = g;
}

void regroup(int from, int to) {
  if (from == to) return;
  for (int k = 1; k <= gtot; k++) {
    if (gpiece[k].gp == from) change(gpiece[k].gp, to);
  }
}

void set_group_edge(int g) {
  for (int j = 1; j <= gtot; j++) {
    if (gpiece[j].gp == g) gpiece[j].edge = 1;
  }
}

void lay_piece(int k, int x, int y, int a, int visible, int gp, int box) {
  piece_type& p = gpiece[k];
  p.x = x;
  p.y = y;
  p.a = a;
  p.visible = visible;
  p.gp = gp;
  p.box = box;
}

void set_drawing_order(const std::vector<int>& z) {
  // z[0] is never read; z needs gtot + 1 slots.
  for (int i = 1; i <= gtot; ++i) gz[i] = z[i];
}

void move_one_to_top(int k) {
  // A piece not in the order leaves it untouched. Otherwise the later entries move down one: order
  // 3, 1, 2 with k 1 becomes 3, 2, 1.
  int i = 1;
  while (i <= gtot && gz[i] != k) i++;
  if (i > gtot) return;
  for (; i < gtot; i++) gz[i] = gz[i + 1];
  gz[gtot] = k;
}

void set_last_group(int g) { gp_curr = g; }

void pick_up(int k, int mx, int my) {
  gmov = k;
  // The pointer's offset from the centre is kept, so the piece stays where it was gripped.
  gmdx = mx - gpiece[k].x;
  gmdy = my - gpiece[k].y;
}

void carry_to(int mx, int my) {
  // After put_down gmov is 0, so further pointer moves carry nothing.
  if (gmov < 1 || gmov > gtot) return;
  place_piece(gmov, mx - gmdx, my - gmdy);
  align(gmov);
}

void put_down() { gmov = 0; }

void pick_up_preview(int mx, int my) {
  gpic_dx = mx - gpic_x;
  gpic_dy = my - gpic_y;
  gpic_carrying = 1;
}

void drag_preview(int mx, int my) {
  if (gpic_carrying != 1) return;
  gpic_x = mx - gpic_dx;
  gpic_y = my - gpic_dy;
}

void put_down_preview() { gpic_carrying = 0; }

void toggle_preview() {
  // Without a preview picture it stays as it is.
  if (gpic_img) gpic_visible = gpic_visible == 0 ? 1 : 0;
}

void set_group_vis(int v) { group_vis = v; }

void set_orphan_vis(int v) { gorphan_vis = v; }

void finale_done() { gfinale = 1; }

void set_puzzle_name(const std::string& name) { gname = name; }

void board_at_launch() {
  // Clears every slot, slot 0 included, not just the first gtot.
  for (piece_type& p : gpiece) p = piece_type{};
  for (int& z : gz) z = 0;
  gtot = gnr = gnc = 0;
  gp_curr = 0;
  gmov = gmdx = gmdy = 0;
  group_vis = gorphan_vis = 1;
  gfinale = 1;  // no completion show before the first deal
  gname.clear();
  gjigsaw_dir.clear();
  gunsaved_progress = 0;
  gfrom_saved_jigsaw = 0;
  gtable_changes = 0;
  gred = green = gblue = 0;
  gpic_img.reset();
  gpic_x = gpic_y = gpic_w = gpic_h = 0;
  gpic_visible = gpic_carrying = gpic_dx = gpic_dy = 0;
}

}  // namespace game
