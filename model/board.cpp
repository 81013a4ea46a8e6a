#include "model/board.h"

#include "kit/kit.h"
#include "model/puzzle_format.h"

namespace game {

piece_type gpiece[kMaxPieces + 1];
int gz[kMaxPieces + 1];
int gtot, gnr, gnc;
int gp_curr;
int gmov, gmdx, gmdy;
int g_mx, g_my;
const int glim = 10;
int group_vis, gorphan_vis;
int gfinale;
std::string gname, gjigsaw_dir;

kit::Image gpic_img;
int gpic_x, gpic_y, gpic_w, gpic_h;
int gpic_visible, gpic_carrying, gpic_dx, gpic_dy;

int num(int r, int c) {
  if (r < 1 || r > gnr || c < 1 || c > gnc) return 0;
  return (r - 1) * gnc + c;
}

int on_border(int r, int c) { return (r == 1 || r == gnr || c == 1 || c == gnc) ? 1 : 0; }

void turn_offset(int a, int& dx, int& dy) {
  const int x = dx;
  const int y = dy;
  switch (((a % 4) + 4) % 4) {
    case 1: dx = -y; dy = x; break;
    case 2: dx = -x; dy = -y; break;
    case 3: dx = y; dy = -x; break;
    default: break;
  }
}

void align(int k) {
  if (k < 1 || k > gtot) return;
  const piece_type& m = gpiece[k];
  if (m.gp <= 0) return;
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

void board_at_launch() {
  for (piece_type& p : gpiece) p = piece_type{};
  for (int& z : gz) z = 0;
  gtot = gnr = gnc = 0;
  gp_curr = 0;
  gmov = gmdx = gmdy = 0;
  g_mx = g_my = 0;
  group_vis = gorphan_vis = 1;
  gfinale = 1;  // no completion show before the first deal
  gname.clear();
  gjigsaw_dir.clear();
  gred = green = gblue = 0;
  gpic_img.reset();
  gpic_x = gpic_y = gpic_w = gpic_h = 0;
  gpic_visible = gpic_carrying = gpic_dx = gpic_dy = 0;
}

}  // namespace game
