// The board: the one puzzle in play, its piece records, drawing order and the carried piece.
#pragma once

#include <string>
#include <vector>

#include "kit/kit.h"
#include "model/puzzle_format.h"
#include "model/table_colour.h"

namespace game {

// One piece. Positions are the centre of its picture in table pixels; turns are quarter turns
// clockwise.
struct piece_type {
  kit::Image img;
  int x0 = 0, y0 = 0;              // home: the centre in the assembled picture
  int x = 0, y = 0;                // where the centre lies on the table
  int a = 0;                       // quarter turns, 0 to 3
  int n = 0, e = 0, w = 0, s = 0;  // neighbours, 0 on the border
  int gp = 0;                      // group, 0 when loose
  int edge = 0;                    // a border piece, or joined to one
  int visible = 0;
  int box = 0;              // 0 on the table, 1 to 5 in that box
  int wd = 0, ht = 0;       // picture size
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
extern const int glim;
extern int group_vis, gorphan_vis;
extern int gfinale;
extern std::string gname, gjigsaw_dir;
// Unsaved progress: 1 when, since the table was dealt, restored or saved, a piece was moved,
// turned, joined, or put into or taken out of a box. The routines below that change pieces set it
// (those of the boxes too, model/box_contents.h); the shows move pieces home through routines of
// their own, which leave it as it was, since a show is no work of the player's.
extern int gunsaved_progress;
// 1 when the table is the game of its puzzle's saved jigsaw: restored from it, or saved to it since
// it was dealt. A deal starts another game.
extern int gfrom_saved_jigsaw;
// How many times the player's hand has changed the table since launch: a piece's place, turn,
// group, box or visibility, or the table's colour. What keeps a record of the table compares it.
extern int gtable_changes;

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

// Changes of one piece record, made by the floors that move, turn, join and show pieces.
void place_piece(int k, int x, int y);  // its centre lies at (x, y) on the table
void turn_piece(int k, int a);          // a quarter turns clockwise
void show_piece(int k, int v);          // 1 on show, 0 hidden
void set_piece_group(int k, int g);     // 0 loose
// Piece k lies at home, upright.
void home_piece(int k);
// Every piece of group from joins group to.
void regroup(int from, int to);
// Every piece of group g counts as border.
void set_group_edge(int g);
// Piece k as a saved table left it.
void lay_piece(int k, int x, int y, int a, int visible, int gp, int box);
// The drawing order as saved, z[1] at the bottom (z holds at least gtot + 1 slots).
void set_drawing_order(const std::vector<int>& z);
// Piece k becomes the last entry of the drawing order; the others keep their order.
void move_one_to_top(int k);
// The highest group number given so far; a fresh group gets the next.
void set_last_group(int g);

// The table is its puzzle's saved jigsaw, restored or saved just now: nothing to lose.
void table_saved();
// A piece of the table changed by the player's hand (a routine of the boxes, say).
void mark_unsaved_progress();

// The shows' moves, which leave unsaved progress as it was: piece k glides upright to (x, y), or
// settles at home, upright, in group g.
void glide_piece(int k, int x, int y);
void settle_piece(int k, int g);

// Carrying: piece k is picked up with the pointer at (mx, my), follows the pointer with its group
// turned as it is, and is put down where it lies.
void pick_up(int k, int mx, int my);
void carry_to(int mx, int my);
void put_down();

// The preview picture: picked up with the pointer at (mx, my), dragged by it while carried, put
// down where it lies; shown or hidden (when the puzzle has one).
void pick_up_preview(int mx, int my);
void drag_preview(int mx, int my);
void put_down_preview();
void toggle_preview();

// The switches that show the joined and the loose pieces, 1 on, 0 off.
void set_group_vis(int v);
void set_orphan_vis(int v);

// The completion show is over, or not to come: a finished table is not shown again.
void finale_done();
// The puzzle in play is now the one called name.
void set_puzzle_name(const std::string& name);

// The empty board of launch: fresh piece records, nothing carried, no completion show armed.
void board_at_launch();

}  // namespace game
