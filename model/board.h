// The board: the one puzzle in play, its piece records, drawing order and the carried piece.
#pragma once

#include <string>

#include "kit/kit.h"
#include "model/puzzle_format.h"
#include "model/table_colour.h"

namespace game {

// One piece. Positions are the centre of its picture in table pixels; turns are quarter turns
// clockwise.
struct piece_type {
  kit::Image img;
  int x0 = 0, y0 = 0;  // home: the centre in the assembled picture
  int x = 0, y = 0;    // where the centre lies on the table
  int a = 0;           // quarter turns, 0 to 3
  int n = 0, e = 0, w = 0, s = 0;  // neighbours, 0 on the border
  int gp = 0;          // group, 0 when loose
  int edge = 0;        // a border piece, or joined to one
  int visible = 0;
  int box = 0;         // 0 on the table, 1 to 5 in that box
  int wd = 0, ht = 0;  // picture size
  int r = 0, g = 0, b = 0;  // characteristic colour
  int intensity = 0;
  float complexity = 0;
};

// A piece number with a place on the screen (box contents, the loose-piece list).
struct pce_type {
  int n = 0;
  int x = 0;
  int y = 0;
};

extern piece_type gpiece[kMaxPieces + 1];  // slot 0 unused
extern int gz[kMaxPieces + 1];             // drawing order, gz[1] at the bottom
extern int gtot, gnr, gnc;
extern int gp_curr;
extern int gmov, gmdx, gmdy;
extern int g_mx, g_my;
extern const int glim;
extern int group_vis, gorphan_vis;
extern int gfinale;
extern std::string gname, gjigsaw_dir;

// The preview picture ("tn.png" of the puzzle).
extern kit::Image gpic_img;
extern int gpic_x, gpic_y, gpic_w, gpic_h;
extern int gpic_visible, gpic_carrying, gpic_dx, gpic_dy;

// Piece number at grid row r, column c (both from 1), 0 outside the grid.
int num(int r, int c);
// 1 when grid row r, column c lies on the border of the puzzle, else 0.
int on_border(int r, int c);
// Lays the group of piece k out around k by the rotation rule; a loose piece is left alone.
void align(int k);
// The home offset (dx, dy) turned by a quarter turns clockwise.
void turn_offset(int a, int& dx, int& dy);

// The empty board of launch: fresh piece records, nothing carried, no completion show armed.
void board_at_launch();

}  // namespace game
