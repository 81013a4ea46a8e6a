#include "model/colour.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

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

bool counted(uint32_t px) { return (px & 0xFFFFFFu) != 0; }

void count(uint32_t px, histogram& red, histogram& grn, histogram& blu) {
  ++red[px >> 16 & 0xFF];
  ++grn[px >> 8 & 0xFF];
  ++blu[px & 0xFF];
}

// Counts the pixels of the piece's inside: those further than kRimWidth from every black pixel
// and from the picture's edge, across a side or a corner, so that the square around them is all
// counted pixels. One pass down the rows: a pixel's stretch of its row is whole when the pixels
// beside it are counted, and it is inside once the stretches of the rows above and below are.
int64_t count_inside(const kit::PixmapData& picture, histogram& red, histogram& grn, histogram& blu) {
  const int w = picture.width, h = picture.height, r = kRimWidth;
  const uint8_t square = 2 * r + 1;
  std::vector<uint8_t> whole_rows(w, 0);  // rows in a row, down to this one, whose stretch is whole
  int64_t n = 0;
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = &picture.pixels[size_t(y) * w];
    // The stretch around x - r is whole when the square's width of pixels up to x is counted.
    uint8_t run = 0;
    for (int x = 0; x < w; ++x) {
      run = counted(row[x]) ? std::min<uint8_t>(run + 1, square) : 0;
      if (x >= 2 * r) {
        uint8_t& rows = whole_rows[x - r];
        rows = run == square ? std::min<uint8_t>(rows + 1, square) : 0;
      }
    }
    if (y < 2 * r) continue;
    const uint32_t* middle = &picture.pixels[size_t(y - r) * w];
    for (int x = 0; x < w; ++x) {
      if (whole_rows[x] == square) {
        count(middle[x], red, grn, blu);
        ++n;
      }
    }
  }
  return n;
}

// Counts every counted pixel; how many.
int64_t count_all(const kit::PixmapData& picture, histogram& red, histogram& grn, histogram& blu) {
  int64_t n = 0;
  for (uint32_t px : picture.pixels) {
    if (!counted(px)) continue;
    count(px, red, grn, blu);
    ++n;
  }
  return n;
}

}  // namespace

void piece_colour(piece_type& p, const kit::Pixmap& pixmap) {
  histogram red{}, grn{}, blu{};
  int64_t n = 0;
  if (pixmap) {
    n = count_inside(*pixmap, red, grn, blu);
    if (n == 0) n = count_all(*pixmap, red, grn, blu);  // a piece that is all rim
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
