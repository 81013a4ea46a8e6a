#include "model/colour.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "kit/kit.h"
#include "model/board.h"
#include "model/puzzle_format.h"
#include "model/puzzle_loader.h"

namespace game {

namespace {

// How many counted pixels hold each value 0 to 255 of one channel.
using histogram = std::array<int64_t, 256>;

// The value at position n / 2 of the n values sorted behind one extra 0, read off the histogram
// (which orders the values just as sorting them would).
int middle_value(const histogram& h, int64_t n) {
  const int64_t pos = n / 2;
  if (pos == 0) return 0;  // the extra 0
  int64_t seen = 0;        // the values at positions 1 to seen
  for (int v = 0; v < 256; ++v) {
    seen += h[v];
    if (seen >= pos) return v;
  }
  return 255;
}

// Square root of the mean truncated squared difference from the integer mean.
float spread(const histogram& h, int64_t n) {
  int64_t sum = 0;
  for (int v = 0; v < 256; ++v) sum += h[v] * v;
  const int64_t mean = sum / n;
  int64_t squares = 0;
  for (int v = 0; v < 256; ++v) {
    const float d = static_cast<float>(v - mean);
    squares += h[v] * static_cast<int64_t>(d * d);
  }
  return std::sqrt(static_cast<float>(squares / n));
}

}  // namespace

void piece_colour(piece_type& p, const kit::Pixmap& pixmap) {
  histogram red{}, grn{}, blu{};
  int64_t n = 0;
  if (pixmap) {
    for (uint32_t px : pixmap->pixels) {
      if ((px & 0xFFFFFFu) == 0) continue;
      ++red[px >> 16 & 0xFF];
      ++grn[px >> 8 & 0xFF];
      ++blu[px & 0xFF];
      ++n;
    }
  }
  p.r = middle_value(red, n);
  p.g = middle_value(grn, n);
  p.b = middle_value(blu, n);
  p.intensity = static_cast<int>(std::sqrt(static_cast<double>(p.r * p.r + p.g * p.g + p.b * p.b)));
  if (n == 0) {
    p.complexity = 0;
    return;
  }
  p.complexity = (spread(red, n) + spread(grn, n) + spread(blu, n)) / 3.0f;
}

bool do_colour(int k, const std::string& path) {
  if (k < 1 || k > kMaxPieces) return false;
  const kit::Pixmap pixmap = kit::LoadPixmap(path);
  if (!pixmap) return false;
  piece_colour(gpiece[k], pixmap);
  return true;
}

std::string string3(int n) {
  std::string text = std::to_string(n);
  if (n >= 0 && n < 100) text.insert(0, 3 - text.size(), '0');
  return text;
}

}  // namespace game
