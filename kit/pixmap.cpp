// Pixmaps: raw 0xAARRGGBB pixels in memory, row by row from the top, and smooth rescaling.
#include <algorithm>
#include <cstring>
#include <new>

#include "kit/kit.h"
#include "kit/row_scaler.h"

namespace kit {

namespace {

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

using Bytes = uint8_t __attribute__((vector_size(4)));

Channels channels_of(uint32_t argb) {
  Bytes bytes;
  std::memcpy(&bytes, &argb, sizeof bytes);
  return __builtin_convertvector(bytes, Channels);
}

uint32_t rounded(const Channels& sum) {
  Bytes out;
  for (int c = 0; c < 4; ++c) out[c] = uint8_t(round_channel(sum[c]));
  uint32_t argb;
  std::memcpy(&argb, &out, sizeof argb);
  return argb;
}

// Blends the pixels src[tap.source] by the taps' weights.
uint32_t blend(const uint32_t* src, const std::vector<Tap>& taps) {
  Channels sum = {0, 0, 0, 0};
  for (const Tap& tap : taps) sum += tap.weight * channels_of(src[tap.source]);
  return rounded(sum);
}

}  // namespace

RowScaler::RowScaler(int from_width, int from_height, int to_width, int to_height) : from_height_(from_height) {
  if (from_width <= 0 || from_height <= 0 || to_width <= 0 || to_height <= 0) return;
  try {
    across_taps_ = axis_taps(from_width, to_width);
    const Taps down = axis_taps(from_height, to_height);
    shares_.resize(from_height);
    last_source_.assign(to_height, 0);
    for (int y = 0; y < to_height; ++y) {
      for (const Tap& tap : down[y]) shares_[tap.source].push_back({y, tap.weight});
      last_source_[y] = down[y].back().source;
    }
    across_.resize(to_width);
  } catch (const std::bad_alloc&) {
    return;
  }
  result_ = CreatePixmap(to_width, to_height);
}

// The row is scaled across at once, then added, by its share, to each destination row it falls
// in; a destination row is rounded into the result once its last source row is in. The sums run
// in the order of the source rows, so they are the very sums of scaling the whole picture.
void RowScaler::AddRow(const uint32_t* row) {
  if (!result_ || next_row_ >= from_height_) return;
  const int width = result_->width;
  for (int x = 0; x < width; ++x) across_[x] = blend(row, across_taps_[x]);
  for (const Share& share : shares_[next_row_]) {
    auto [open, opened] = open_.try_emplace(share.row);
    std::vector<Channels>& sum = open->second;
    if (opened) sum.assign(width, Channels{0, 0, 0, 0});
    for (int x = 0; x < width; ++x) sum[x] += share.weight * channels_of(across_[x]);
  }
  for (auto it = open_.begin(); it != open_.end() && last_source_[it->first] == next_row_;) {
    uint32_t* out = &result_->pixels[size_t(it->first) * width];
    for (int x = 0; x < width; ++x) out[x] = rounded(it->second[x]);
    it = open_.erase(it);
  }
  ++next_row_;
}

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

// Scales row by row: each channel (alpha too) is filtered on its own, across and then down.
Pixmap ResizePixmap(const Pixmap& pixmap, int width, int height) {
  if (!pixmap || pixmap->width <= 0 || pixmap->height <= 0) return nullptr;
  RowScaler scaler(pixmap->width, pixmap->height, width, height);
  if (!scaler.Ready()) return nullptr;
  for (int y = 0; y < pixmap->height; ++y) scaler.AddRow(&pixmap->pixels[size_t(y) * pixmap->width]);
  return scaler.Result();
}

}  // namespace kit
