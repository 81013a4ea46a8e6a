#include "model/board.h"

namespace game {

piece_type gpiece[kMaxPieces + 1];
int gz[kMaxPieces + 1];
int gtot = 0, gnr = 0, gnc = 0;
int gp_curr = 0;
int gmov = 0, gmdx = 0, gmdy = 0;
int g_mx = 0, g_my = 0;
int gleft_click = 0, gright_click = 0;
const int glim = 10;
int group_vis = 1, gorphan_vis = 1;
int gfinale = 1;  // no completion show before the first deal
std::string gname, gjigsaw_dir;
int gred = 0, green = 0, gblue = 0;

kit::Image gpic_img;
int gpic_x = 0, gpic_y = 0, gpic_w = 0, gpic_h = 0;
int gpic_visible = 0, gpic_carrying = 0, gpic_dx = 0, gpic_dy = 0;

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

void board_clear_for_test() {
  for (piece_type& p : gpiece) p = piece_type{};
  for (int& z : gz) z = 0;
  gtot = gnr = gnc = 0;
  gp_curr = 0;
  gmov = gmdx = gmdy = 0;
  g_mx = g_my = 0;
  gleft_click = gright_click = 0;
  group_vis = gorphan_vis = 1;
  gfinale = 1;
  gname.clear();
  gjigsaw_dir.clear();
  gred = green = gblue = 0;
  gpic_img.reset();
  gpic_x = gpic_y = gpic_w = gpic_h = 0;
  gpic_visible = gpic_carrying = gpic_dx = gpic_dy = 0;
}

}  // namespace game
