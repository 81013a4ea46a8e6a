// Filling every piece outline into the label map, scan line by scan line.
#include "cutter/labels.h"

#include <algorithm>
#include <cmath>

namespace cut {

namespace {

// Where the scan line at height y crosses the outline. A segment counts when y lies in
// [low end, high end), so a vertex on the line is counted once where the outline passes through
// and never for a flat segment. The ends are put in order first, so the shared segment of two
// neighbours gives the identical crossing for both.
void crossings(const Polyline& outline, double y, std::vector<double>& xs) {
  xs.clear();
  size_t n = outline.size();
  for (size_t i = 0; i < n; i++) {
    Point a = outline[i];
    Point b = outline[(i + 1) % n];
    if (a.y == b.y) continue;
    if (a.y > b.y) std::swap(a, b);
    if (y < a.y || y >= b.y) continue;
    xs.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
  }
  std::sort(xs.begin(), xs.end());
}

// First pixel whose centre lies at or right of x.
int first_column_from(double x) { return int(std::ceil(x - 0.5)); }

// Marks the pixels inside the outline with the piece number; false on a pixel already taken.
bool fill_outline(const Polyline& outline, int piece, LabelMap& labels) {
  double top = outline[0].y, bottom = outline[0].y;
  for (const Point& p : outline) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  int row_from = std::max(0, int(std::floor(top)) - 1);
  int row_to = std::min(labels.height - 1, int(std::ceil(bottom)));
  std::vector<double> xs;
  for (int row = row_from; row <= row_to; row++) {
    crossings(outline, row + 0.5, xs);
    for (size_t i = 0; i + 1 < xs.size(); i += 2) {
      int from = std::max(0, first_column_from(xs[i]));
      int to = std::min(labels.width, first_column_from(xs[i + 1]));
      int* cell = &labels.piece[size_t(row) * labels.width];
      for (int col = from; col < to; col++) {
        if (cell[col] != 0) return false;
        cell[col] = piece;
      }
    }
  }
  return true;
}

}  // namespace

bool label_pixels(const Grid& grid, const EdgeSet& edges, LabelMap& labels, std::string& error) {
  labels.width = int(grid.width);
  labels.height = int(grid.height);
  labels.piece.assign(size_t(labels.width) * labels.height, 0);
  for (int r = 0; r < grid.rows; r++) {
    for (int c = 0; c < grid.cols; c++) {
      int piece = r * grid.cols + c + 1;
      if (!fill_outline(piece_outline(grid, edges, r, c), piece, labels)) {
        error = "internal error: piece " + std::to_string(piece) + " overlaps another piece";
        return false;
      }
    }
  }
  if (std::find(labels.piece.begin(), labels.piece.end(), 0) != labels.piece.end()) {
    error = "internal error: a pixel of the picture belongs to no piece";
    return false;
  }
  return true;
}

std::vector<Box> piece_boxes(const LabelMap& labels, int pieces) {
  std::vector<Box> boxes(pieces + 1, Box{labels.width, labels.height, -1, -1});
  for (int y = 0; y < labels.height; y++) {
    for (int x = 0; x < labels.width; x++) {
      Box& box = boxes[labels.piece[size_t(y) * labels.width + x]];
      box.left = std::min(box.left, x);
      box.top = std::min(box.top, y);
      box.right = std::max(box.right, x);
      box.bottom = std::max(box.bottom, y);
    }
  }
  return boxes;
}

}  // namespace cut
