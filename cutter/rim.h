// The rim every piece gets along its cut outline: its outermost pixels a little darker, or on a
// dark piece a little lighter, the same all round, so that pieces of one colour stand apart where
// they lie on each other and a piece stays visible on a group of its own colour. Only colours
// change: a piece keeps its shape (its opaque pixels), and no pixel becomes pure black, which the
// game draws transparent.
#pragma once

#include <cstdint>

#include "cutter/labels.h"
#include "model/puzzle_format.h"

namespace cut {

using game::kRimWidth;  // how deep the rim reaches into a piece, in pixels

// How deep inside its piece the pixel at (x, y) lies: 1 when a pixel of another piece or the
// picture's edge touches it (across a side or a corner), 2 when one lies a pixel further, and 0
// for any pixel deeper in, which the rim leaves alone.
int rim_depth(const LabelMap& labels, int x, int y);

// The opaque colour 0xAARRGGBB at that depth of the rim.
uint32_t rim_colour(uint32_t argb, int depth);

}  // namespace cut
