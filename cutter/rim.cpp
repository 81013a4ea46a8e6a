#include "cutter/rim.h"

#include <algorithm>
#include <cstdlib>

namespace cut {

namespace {

// How far each ring moves a colour: towards black on a light piece, towards white on a dark one,
// where darkening would not show. The outermost ring moves most, so the edge reads as a fine cut.
constexpr int kDarken[kRimWidth + 1] = {0, 15, 5};   // per cent
constexpr int kLighten[kRimWidth + 1] = {0, 12, 4};  // per cent
// Below this brightness (0 to 255) a piece is dark and its rim lighter.
constexpr int kDarkBelow = 60;

int brightness(int r, int g, int b) { return (r * 299 + g * 587 + b * 114) / 1000; }

// The channel moved by percent towards target.
int towards(int channel, int target, int percent) { return channel + (target - channel) * percent / 100; }

}  // namespace

int rim_depth(const LabelMap& labels, int x, int y) {
  const int piece = labels.piece[size_t(y) * labels.width + x];
  int depth = 0;
  for (int dy = -kRimWidth; dy <= kRimWidth; dy++) {
    for (int dx = -kRimWidth; dx <= kRimWidth; dx++) {
      const int ring = std::max(std::abs(dx), std::abs(dy));
      if (ring == 0 || (depth != 0 && ring >= depth)) continue;
      const int nx = x + dx, ny = y + dy;
      const bool outside = nx < 0 || ny < 0 || nx >= labels.width || ny >= labels.height;
      if (outside || labels.piece[size_t(ny) * labels.width + nx] != piece) depth = ring;
    }
  }
  return depth;
}

uint32_t rim_colour(uint32_t argb, int depth) {
  if (depth < 1 || depth > kRimWidth) return argb;
  int r = int(argb >> 16 & 255), g = int(argb >> 8 & 255), b = int(argb & 255);
  const bool dark = brightness(r, g, b) < kDarkBelow;
  const int target = dark ? 255 : 0;
  const int percent = dark ? kLighten[depth] : kDarken[depth];
  r = towards(r, target, percent);
  g = towards(g, target, percent);
  b = towards(b, target, percent);
  if (r == 0 && g == 0 && b == 0) r = g = b = 1;  // pure black is transparent in the game
  return (argb & 0xFF000000u) | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

}  // namespace cut
