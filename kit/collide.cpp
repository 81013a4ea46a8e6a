// Pixel-exact overlap of two images under the drawing state's rotation and scale.
//
// Both images are placed as DrawImage places them: image pixel (u, v) covers the screen pixels
// whose centres, taken back through the rotation and scale about the handle, fall inside it.
// A screen pixel counts for an image when the image pixel there is not fully transparent.
#include <algorithm>
#include <cmath>

#include "kit/internal.h"

namespace kit {

namespace internal {

void Turn(float degrees, float& c, float& s) {
  const float d = std::fmod(degrees, 360.0f) + (degrees < 0 ? 360.0f : 0.0f);
  if (d == 0 || d == 360)
    c = 1, s = 0;
  else if (d == 90)
    c = 0, s = 1;
  else if (d == 180)
    c = -1, s = 0;
  else if (d == 270)
    c = 0, s = -1;
  else {
    const double r = d * M_PI / 180.0;
    c = float(std::cos(r));
    s = float(std::sin(r));
  }
}

}  // namespace internal

namespace {

// One image placed on the screen.
struct Placed {
  const ImageData* image = nullptr;
  const uint32_t* pixels = nullptr;
  float x = 0;  // where the handle lies
  float y = 0;
  float cos = 1;
  float sin = 0;
  float scale_x = 1;
  float scale_y = 1;
};

bool place(const Image& image, int x, int y, int frame, Placed& placed) {
  const ImageFrame* f = internal::FrameOf(image, frame);
  if (!f) return false;
  placed.image = image.get();
  placed.pixels = f->pixels.data();
  placed.x = float(x);
  placed.y = float(y);
  internal::Turn(gDrawState.rotation, placed.cos, placed.sin);
  placed.scale_x = gDrawState.scale_x;  // negative: mirrored about the handle
  placed.scale_y = gDrawState.scale_y;
  return placed.scale_x != 0 && placed.scale_y != 0;
}

// Whether the image covers screen pixel (px, py) with a pixel that is not transparent.
bool solid_at(const Placed& p, int px, int py) {
  const float dx = px + 0.5f - p.x;
  const float dy = py + 0.5f - p.y;
  // Back through the clockwise turn, then the scale, then to the image's own pixels.
  const float lx = (p.cos * dx + p.sin * dy) / p.scale_x + p.image->handle_x;
  const float ly = (-p.sin * dx + p.cos * dy) / p.scale_y + p.image->handle_y;
  const int u = int(std::floor(lx));
  const int v = int(std::floor(ly));
  if (u < 0 || v < 0 || u >= p.image->width || v >= p.image->height) return false;
  return (p.pixels[size_t(v) * p.image->width + u] >> 24) != 0;
}

// The screen pixels that the placed image can cover: x0 <= px < x1, y0 <= py < y1.
struct Box {
  int x0, y0, x1, y1;
};

Box bounds(const Placed& p) {
  const float left = -p.image->handle_x * p.scale_x;
  const float top = -p.image->handle_y * p.scale_y;
  const float right = (p.image->width - p.image->handle_x) * p.scale_x;
  const float bottom = (p.image->height - p.image->handle_y) * p.scale_y;
  const float corners[4][2] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
  float min_x = 1e30f, min_y = 1e30f, max_x = -1e30f, max_y = -1e30f;
  for (const auto& c : corners) {
    const float sx = p.x + p.cos * c[0] - p.sin * c[1];
    const float sy = p.y + p.sin * c[0] + p.cos * c[1];
    min_x = std::min(min_x, sx);
    max_x = std::max(max_x, sx);
    min_y = std::min(min_y, sy);
    max_y = std::max(max_y, sy);
  }
  return {int(std::floor(min_x)), int(std::floor(min_y)), int(std::ceil(max_x)), int(std::ceil(max_y))};
}

bool is_probe(const Image& image) { return image->width == 1 && image->height == 1; }

// A one-pixel image is a point probe: it stands for the one screen pixel at its position less
// its handle, and turning it about its own corner does not move it. So the game's pointer test
// asks about exactly the pixel under the pointer, whatever the piece's turn.
int probe_hits(const Image& probe, int x, int y, int frame, const Placed& other) {
  const ImageFrame* f = internal::FrameOf(probe, frame);
  if (!f || (f->pixels[0] >> 24) == 0) return 0;
  return solid_at(other, x - probe->handle_x, y - probe->handle_y) ? 1 : 0;
}

}  // namespace

int ImagesCollide(const Image& a, int ax, int ay, int aframe, const Image& b, int bx, int by, int bframe) {
  Placed pa, pb;
  if (!a || !b) return 0;
  if (is_probe(a) && place(b, bx, by, bframe, pb)) return probe_hits(a, ax, ay, aframe, pb);
  if (is_probe(b) && place(a, ax, ay, aframe, pa)) return probe_hits(b, bx, by, bframe, pa);
  if (!place(a, ax, ay, aframe, pa) || !place(b, bx, by, bframe, pb)) return 0;
  const Box ba = bounds(pa);
  const Box bb = bounds(pb);
  const Box both = {std::max(ba.x0, bb.x0), std::max(ba.y0, bb.y0), std::min(ba.x1, bb.x1), std::min(ba.y1, bb.y1)};
  for (int py = both.y0; py < both.y1; ++py)
    for (int px = both.x0; px < both.x1; ++px)
      if (solid_at(pa, px, py) && solid_at(pb, px, py)) return 1;
  return 0;
}

}  // namespace kit
