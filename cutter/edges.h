// The cut lines of a jigsaw: a grid whose inner edges carry a rounded tab on one side and the
// matching blank on the other, each edge a chain of cubic Bézier curves flattened to a polyline.
#pragma once

#include <cstdint>
#include <vector>

#include "cutter/random.h"

namespace cut {

struct Point {
  double x = 0;
  double y = 0;
};
using Polyline = std::vector<Point>;

// The picture's rectangle cut into rows × cols cells of equal (fractional) size.
struct Grid {
  int rows = 0;
  int cols = 0;
  double width = 0;   // picture width in pixels
  double height = 0;  // picture height in pixels

  double cell_w() const { return width / cols; }
  double cell_h() const { return height / rows; }
  // Grid corner at line r (0..rows) and line c (0..cols).
  Point corner(int r, int c) const { return {width * c / cols, height * r / rows}; }
};

// The size and place of one tab, in units of the smaller cell side. Drawn once per inner edge.
struct TabShape {
  int side = 1;          // +1 or -1: which of the two pieces gets the tab
  double centre = 0;     // shift of the tab along the edge from its middle
  double lean = 0;       // shift of the head against the neck
  double neck_left = 0;  // half widths of the neck where it leaves the edge
  double neck_right = 0;
  double head_w = 0;         // half width of the round head
  double head_h = 0;         // half height of the head (a little taller or flatter than round)
  double rise = 0;           // height of the head's widest line above the edge
  double shoulder_left = 0;  // gentle waves of the edge beside the tab
  double shoulder_right = 0;
};

// Every tab stays inside a box around the middle of its edge: at most this far along the edge
// from the middle, and at most this deep across it. Because along + deep < 1/2, tabs of the two
// edges that meet at a cell's corner can never touch each other.
constexpr double kMaxAlong = 0.205;
constexpr double kMaxDepth = 0.29;

TabShape random_tab(Random& random);

// The edge from a to b: straight when tab is null, else the tab drawn on it. unit is the smaller
// cell side in pixels.
Polyline edge_curve(Point a, Point b, double unit, const TabShape* tab);

// Every cut line of the grid. horizontal[r * cols + c] runs left to right along grid line r
// (0..rows) across column c; vertical[r * (cols + 1) + c] runs top to bottom along grid line c
// (0..cols) down row r. Lines on the picture's border are straight.
struct EdgeSet {
  std::vector<Polyline> horizontal;
  std::vector<Polyline> vertical;
};
EdgeSet make_edges(const Grid& grid, uint64_t seed);

// The closed outline of the piece in row r, column c (both from 0): top edge left to right,
// right edge downward, bottom edge right to left, left edge upward; the closing point is not
// repeated. Shared edges are the very same points, so neighbours fit exactly.
Polyline piece_outline(const Grid& grid, const EdgeSet& edges, int r, int c);

}  // namespace cut
