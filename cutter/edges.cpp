// Drawing the cut lines: the tab of every inner edge as cubic Béziers, flattened to polylines.
#include "cutter/edges.h"

#include <algorithm>
#include <cmath>

namespace cut {

namespace {

// Control length that makes a cubic Bézier follow a quarter circle.
constexpr double kQuarterCircle = 0.5522847498;
// Straight pieces each cubic is flattened into; plenty for tabs a few dozen pixels across.
constexpr int kSegmentsPerCurve = 12;

void add_cubic(Polyline& line, Point p0, Point p1, Point p2, Point p3) {
  for (int i = 1; i <= kSegmentsPerCurve; i++) {
    double t = double(i) / kSegmentsPerCurve;
    double s = 1 - t;
    double a = s * s * s, b = 3 * s * s * t, c = 3 * s * t * t, d = t * t * t;
    line.push_back({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
  }
}

// The tab in edge-local coordinates: u along the edge (0 to length), v across it towards the
// piece that gets the tab. Six cubics: shoulder, neck, two quarter circles of the head, neck,
// shoulder; tangents match where they meet, so the outline is smooth.
Polyline local_tab(double length, double unit, const TabShape& t) {
  double c = length / 2 + t.centre * unit;
  double hc = c + t.lean * unit;  // head centre along the edge
  double rx = t.head_w * unit;
  double ry = t.head_h * unit;
  double hy = t.rise * unit;  // head centre across the edge
  double nl = c - t.neck_left * unit;
  double nr = c + t.neck_right * unit;
  double pinch = 0.06 * unit;  // the neck first runs inward, which narrows it
  double climb = 0.7 * hy;     // how steeply the neck rises into the head
  double kx = kQuarterCircle * rx;
  double ky = kQuarterCircle * ry;
  double run = std::min(0.1 * unit, nl / 2);  // how long the shoulders arrive level

  Polyline line{{0, 0}};
  add_cubic(line, {0, 0}, {nl / 2, t.shoulder_left * unit}, {nl - run, 0}, {nl, 0});
  add_cubic(line, {nl, 0}, {nl + pinch, 0}, {hc - rx, hy - climb}, {hc - rx, hy});
  add_cubic(line, {hc - rx, hy}, {hc - rx, hy + ky}, {hc - kx, hy + ry}, {hc, hy + ry});
  add_cubic(line, {hc, hy + ry}, {hc + kx, hy + ry}, {hc + rx, hy + ky}, {hc + rx, hy});
  add_cubic(line, {hc + rx, hy}, {hc + rx, hy - climb}, {nr - pinch, 0}, {nr, 0});
  double rest = length - nr;
  double run_right = std::min(0.1 * unit, rest / 2);
  add_cubic(line, {nr, 0}, {nr + run_right, 0}, {nr + rest / 2, t.shoulder_right * unit}, {length, 0});
  return line;
}

}  // namespace

TabShape random_tab(Random& random) {
  TabShape t;
  t.side = random.coin() ? 1 : -1;
  // centre + lean + head_w stays within kMaxAlong, rise + head_h within kMaxDepth.
  t.centre = random.uniform(-0.03, 0.03);
  t.lean = random.uniform(-0.015, 0.015);
  t.neck_left = random.uniform(0.085, 0.105);
  t.neck_right = random.uniform(0.085, 0.105);
  t.head_w = random.uniform(0.13, 0.16);
  t.head_h = t.head_w * random.uniform(0.9, 1.1);
  t.rise = random.uniform(0.1, std::min(0.16, kMaxDepth - t.head_h));
  t.shoulder_left = random.uniform(-0.04, 0.04);
  t.shoulder_right = random.uniform(-0.04, 0.04);
  return t;
}

Polyline edge_curve(Point a, Point b, double unit, const TabShape* tab) {
  if (!tab) return {a, b};
  double dx = b.x - a.x, dy = b.y - a.y;
  double length = std::sqrt(dx * dx + dy * dy);
  double ux = dx / length, uy = dy / length;         // along the edge
  double nx = -uy * tab->side, ny = ux * tab->side;  // across it, towards the tab's side
  Polyline line = local_tab(length, unit, *tab);
  for (Point& p : line) p = {a.x + p.x * ux + p.y * nx, a.y + p.x * uy + p.y * ny};
  // The ends are the grid corners themselves, not a rounded copy, so every edge meeting there
  // starts at the same point.
  line.front() = a;
  line.back() = b;
  return line;
}

EdgeSet make_edges(const Grid& grid, uint64_t seed) {
  Random random(seed);
  double unit = std::min(grid.cell_w(), grid.cell_h());
  EdgeSet edges;
  for (int r = 0; r <= grid.rows; r++) {
    for (int c = 0; c < grid.cols; c++) {
      bool inner = r > 0 && r < grid.rows;
      TabShape tab = random_tab(random);
      edges.horizontal.push_back(edge_curve(grid.corner(r, c), grid.corner(r, c + 1), unit, inner ? &tab : nullptr));
    }
  }
  for (int r = 0; r < grid.rows; r++) {
    for (int c = 0; c <= grid.cols; c++) {
      bool inner = c > 0 && c < grid.cols;
      TabShape tab = random_tab(random);
      edges.vertical.push_back(edge_curve(grid.corner(r, c), grid.corner(r + 1, c), unit, inner ? &tab : nullptr));
    }
  }
  return edges;
}

Polyline piece_outline(const Grid& grid, const EdgeSet& edges, int r, int c) {
  const Polyline& top = edges.horizontal[r * grid.cols + c];
  const Polyline& bottom = edges.horizontal[(r + 1) * grid.cols + c];
  const Polyline& left = edges.vertical[r * (grid.cols + 1) + c];
  const Polyline& right = edges.vertical[r * (grid.cols + 1) + c + 1];
  Polyline outline;
  // Each edge contributes every point but its last, which the next edge starts with.
  outline.insert(outline.end(), top.begin(), top.end() - 1);
  outline.insert(outline.end(), right.begin(), right.end() - 1);
  outline.insert(outline.end(), bottom.rbegin(), bottom.rend() - 1);
  outline.insert(outline.end(), left.rbegin(), left.rend() - 1);
  return outline;
}

}  // namespace cut
