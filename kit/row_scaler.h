// Scaling a picture that arrives one row at a time, for the kit's decoders: a large picture is
// scaled down as it is decoded and never lies in memory whole. ResizePixmap scales through it too,
// so a picture scaled row by row is the very one ResizePixmap makes of it whole.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "kit/kit.h"

namespace kit {

// One source pixel's share in a destination pixel along one axis.
struct Tap {
  int source = 0;
  float weight = 0;
};

// A pixel's four channels side by side, in the byte order of the pixel in memory; each channel is
// still summed on its own, so the result is the same as channel by channel, only sooner.
using Channels = float __attribute__((vector_size(16)));

class RowScaler {
 public:
  // A picture of from_width × from_height scaled to to_width × to_height: shrinking averages the
  // source pixels each destination pixel covers (a box filter), growing blends the two nearest.
  RowScaler(int from_width, int from_height, int to_width, int to_height);
  // False when there was no memory for the result, or a size was not at least one pixel.
  bool Ready() const { return result_ != nullptr; }
  // The next row of the source, from_width pixels, from the top down.
  void AddRow(const uint32_t* row);
  // The scaled picture, once every row of the source was added; nullptr before.
  Pixmap Result() const { return next_row_ == from_height_ ? result_ : nullptr; }

 private:
  // A source row's share in one destination row.
  struct Share {
    int row = 0;
    float weight = 0;
  };
  int from_height_ = 0;
  int next_row_ = 0;
  std::vector<std::vector<Tap>> across_taps_;  // per destination column
  std::vector<std::vector<Share>> shares_;     // per source row, the destination rows it falls in
  std::vector<int> last_source_;               // per destination row, its last source row
  std::vector<uint32_t> across_;               // the row being added, scaled across
  std::map<int, std::vector<Channels>> open_;  // destination rows being summed, by number
  Pixmap result_;
};

}  // namespace kit
