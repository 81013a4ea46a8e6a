// Which piece owns each pixel of the picture.
#pragma once

#include <string>
#include <vector>

#include "cutter/edges.h"

namespace cut {

// One entry per picture pixel, row by row; piece numbers 1..rows × cols in reading order.
struct LabelMap {
  int width = 0;
  int height = 0;
  std::vector<int> piece;
};

// A pixel belongs to the piece whose outline holds its centre. Each scan line through pixel
// centres crosses an outline at points found the same way from the same shared segments, and a
// centre on a crossing goes to the piece on its right, so neighbours split every pixel between
// them with no gap and no overlap. Fails (with a reason) if any pixel has no owner or two.
bool label_pixels(const Grid& grid, const EdgeSet& edges, LabelMap& labels, std::string& error);

// Piece bounding boxes in pixels, indexed by piece number (slot 0 empty). right/bottom inclusive.
struct Box {
  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;
};
std::vector<Box> piece_boxes(const LabelMap& labels, int pieces);

}  // namespace cut
