// Pixmaps: raw 0xAARRGGBB pixels in memory, row by row from the top, and smooth rescaling.
#include <algorithm>
#include <cstring>
#include <new>

#include "kit/kit.h"

namespace kit {

namespace {

// One source pixel's share in a destination pixel along one axis.
struct Tap {
  int source = 0;
  float weight = 0;
};

// The taps of every destination index along an axis of `from` pixels scaled to `to` pixels.
using Taps = std::vector<std::vector<Tap>>;

// Shrinking: each destination pixel averages the source pixels it covers, weighted by how much
// of each it covers (a box filter), so that no source pixel is skipped.
Taps box_taps(int from, int to) {
  Taps taps(to);
  const double step = double(from) / to;
  for (int i = 0; i < to; ++i) {
    const double lo = i * step;
    const double hi = (i + 1) * step;
    for (int s = int(lo); s < from && s < hi; ++s) {
      const double cover = std::min<double>(s + 1, hi) - std::max<double>(s, lo);
      if (cover > 0) taps[i].push_back({s, float(cover / step)});
    }
  }
  return taps;
}

// Growing (or keeping the size): each destination pixel blends the two nearest source pixels
// by distance, pixel centres aligned.
Taps bilinear_taps(int from, int to) {
  Taps taps(to);
  const double step = double(from) / to;
  for (int i = 0; i < to; ++i) {
    const double at = std::clamp((i + 0.5) * step - 0.5, 0.0, double(from - 1));
    const int left = int(at);
    const double frac = at - left;
    taps[i].push_back({left, float(1 - frac)});
    if (frac > 0 && left + 1 < from) taps[i].push_back({left + 1, float(frac)});
  }
  return taps;
}

Taps axis_taps(int from, int to) { return to < from ? box_taps(from, to) : bilinear_taps(from, to); }

// Rounds a channel sum to the nearest whole value, halves away from zero as lround does; within
// 0 to 255 taking off the whole part is exact, so no library call is needed.
uint32_t round_channel(float sum) {
  const float v = std::clamp(sum, 0.0f, 255.0f);
  const uint32_t whole = uint32_t(v);
  return whole + uint32_t(v - float(whole) >= 0.5f);
}

// A pixel's four channels side by side, in the byte order of the pixel in memory; each channel
// is still summed on its own, so the result is the same as channel by channel, only sooner.
using Channels = float __attribute__((vector_size(16)));
using Bytes = uint8_t __attribute__((vector_size(4)));

// Blends the pixels src[tap.source * stride] by the taps' weights.
uint32_t blend(const uint32_t* src, long stride, const std::vector<Tap>& taps) {
  Channels sum = {0, 0, 0, 0};
  for (const Tap& tap : taps) {
    Bytes bytes;
    std::memcpy(&bytes, &src[tap.source * stride], sizeof bytes);
    sum += tap.weight * __builtin_convertvector(bytes, Channels);
  }
  Bytes out;
  for (int c = 0; c < 4; ++c) out[c] = uint8_t(round_channel(sum[c]));
  uint32_t argb;
  std::memcpy(&argb, &out, sizeof argb);
  return argb;
}

}  // namespace

Pixmap CreatePixmap(int width, int height, uint32_t fill) {
  if (width <= 0 || height <= 0) return nullptr;
  try {
    auto pixmap = std::make_shared<PixmapData>();
    pixmap->width = width;
    pixmap->height = height;
    pixmap->pixels.assign(size_t(width) * size_t(height), fill);
    return pixmap;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

int PixmapWidth(const Pixmap& pixmap) { return pixmap ? pixmap->width : 0; }

int PixmapHeight(const Pixmap& pixmap) { return pixmap ? pixmap->height : 0; }

uint32_t ReadPixel(const Pixmap& pixmap, int x, int y) {
  if (!pixmap || x < 0 || y < 0 || x >= pixmap->width || y >= pixmap->height) return 0;
  return pixmap->pixels[size_t(y) * pixmap->width + x];
}

void WritePixel(Pixmap& pixmap, int x, int y, uint32_t argb) {
  if (!pixmap || x < 0 || y < 0 || x >= pixmap->width || y >= pixmap->height) return;
  pixmap->pixels[size_t(y) * pixmap->width + x] = argb;
}

// Scales across first, then down; each channel (alpha too) is filtered on its own.
Pixmap ResizePixmap(const Pixmap& pixmap, int width, int height) {
  if (!pixmap || pixmap->width <= 0 || pixmap->height <= 0) return nullptr;
  Pixmap across = CreatePixmap(width, pixmap->height);
  Pixmap result = CreatePixmap(width, height);
  if (!across || !result) return nullptr;

  const Taps xtaps = axis_taps(pixmap->width, width);
  for (int y = 0; y < pixmap->height; ++y) {
    const uint32_t* row = &pixmap->pixels[size_t(y) * pixmap->width];
    for (int x = 0; x < width; ++x) across->pixels[size_t(y) * width + x] = blend(row, 1, xtaps[x]);
  }
  const Taps ytaps = axis_taps(pixmap->height, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      result->pixels[size_t(y) * width + x] = blend(&across->pixels[x], width, ytaps[y]);
    }
  }
  return result;
}

}  // namespace kit
