/*
 * Blends two colours channel by channel, rounding each channel to the nearest integer.
 */
#include "palette.h"

#include <cmath>

namespace paint {

Rgb mix(Rgb a, Rgb b, float t) {
  return {int(std::lround(a.r + (b.r - a.r) * t)), int(std::lround(a.g + (b.g - a.g) * t)),
          int(std::lround(a.b + (b.b - a.b) * t))};
}

}  // namespace paint
