/*
 * Draws antialiased shapes onto opaque ARGB pixmaps. Each shape is given as a signed distance,
 * negative inside and positive outside. fill_shape visits the shape's bounding box, measures that
 * distance at each pixel centre and turns it into coverage, so an edge fades across about one
 * pixel. Coverage then blends the shape's colour into the pixel through mix, while add_pixel adds
 * light on top instead. Every write clamps channels to 0..255 and sets alpha opaque, and pixels
 * off the canvas are skipped, so shapes may run past its edges.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace paint {

namespace {

constexpr uint32_t kOpaque = 0xff000000u;

// Channels are clamped, so sums or mixes outside 0..255 saturate rather than spill into the next
// channel.
uint32_t argb(Rgb c) {
  return kOpaque | (uint32_t(std::clamp(c.r, 0, 255)) << 16) | (uint32_t(std::clamp(c.g, 0, 255)) << 8) |
         uint32_t(std::clamp(c.b, 0, 255));
}

Rgb rgb_of(uint32_t p) { return {int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff)}; }

// A distance of -0.5 or less gives full cover, 0 (on the edge) gives 0.5, and 0.5 or more gives
// none.
float coverage_of(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

}  // namespace

kit::Pixmap new_canvas(int width, int height, Rgb fill) { return kit::CreatePixmap(width, height, argb(fill)); }

void blend_pixel(const kit::Pixmap& canvas, int x, int y, Rgb c, float coverage) {
  if (x < 0 || y < 0 || x >= canvas->width || y >= canvas->height || coverage <= 0.0f) return;
  uint32_t& p = canvas->pixels[size_t(y) * canvas->width + x];
  // Coverage above 1 is capped at 1 before mixing.
  p = argb(mix(rgb_of(p), c, std::min(coverage, 1.0f)));
}

void add_pixel(const kit::Pixmap& canvas, int x, int y, Rgb c, float amount) {
  if (x < 0 || y < 0 || x >= canvas->width || y >= canvas->height || amount <= 0.0f) return;
  uint32_t& p = canvas->pixels[size_t(y) * canvas->width + x];
  const Rgb old = rgb_of(p);
  // Adds c, scaled by amount, to the old colour. With old red 200, c.r 100 and amount 0.8, red
  // becomes 280 and argb clamps it to 255.
  p = argb({old.r + int(std::lround(c.r * amount)), old.g + int(std::lround(c.g * amount)),
            old.b + int(std::lround(c.b * amount))});
}

void fill_rect(const kit::Pixmap& canvas, int x, int y, int w, int h, Rgb c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) blend_pixel(canvas, i, j, c, 1.0f);
}

void fill_shape(const kit::Pixmap& canvas, int x0, int y0, int x1, int y1,
                const std::function<float(float, float)>& distance, const std::function<Rgb(float, float)>& colour_at) {
  // Bounds are inclusive and are clipped to the canvas before the loop starts.
  for (int y = std::max(y0, 0); y <= std::min(y1, canvas->height - 1); ++y) {
    for (int x = std::max(x0, 0); x <= std::min(x1, canvas->width - 1); ++x) {
      const float px = x + 0.5f;
      const float py = y + 0.5f;
      const float cover = coverage_of(distance(px, py));
      if (cover > 0.0f) blend_pixel(canvas, x, y, colour_at(px, py), cover);
    }
  }
}

float round_rect_distance(float px, float py, float x, float y, float w, float h, float radius) {
  const float hw = w / 2;
  const float hh = h / 2;
  // qx and qy measure how far the point lies beyond the rectangle shrunk by radius. For a 10 by 10
  // box at 0,0 with radius 2, point (11, 5) gives qx 3 and qy -3, so a distance of 3 - 2 = 1
  // outside. The centre (5, 5) gives -3 - 2 = -5, inside.
  const float qx = std::fabs(px - (x + hw)) - (hw - radius);
  const float qy = std::fabs(py - (y + hh)) - (hh - radius);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float segment_distance(float px, float py, Point a, Point b) {
  const float ex = b.x - a.x;
  const float ey = b.y - a.y;
  const float wx = px - a.x;
  const float wy = py - a.y;
  const float len2 = ex * ex + ey * ey;
  // A segment of zero length falls back to the distance from a.
  const float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
  return std::hypot(wx - ex * t, wy - ey * t);
}

float polygon_distance(float px, float py, const std::vector<Point>& points) {
  float nearest = 1e9f;
  bool inside = false;
  for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const Point a = points[i];
    const Point b = points[j];
    nearest = std::min(nearest, segment_distance(px, py, a, b));
    // Crossing count along a ray to the right of the point.
    if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  // The distance to the nearest edge, made negative when an odd number of crossings puts the point
  // inside.
  return inside ? -nearest : nearest;
}

void fill_round_rect(const kit::Pixmap& canvas, float x, float y, float w, float h, float radius, Rgb c) {
  fill_round_rect_gradient(canvas, x, y, w, h, radius, c, c);
}

void fill_round_rect_gradient(const kit::Pixmap& canvas, float x, float y, float w, float h, float radius, Rgb top,
                              Rgb bottom) {
  fill_shape(
      canvas, int(std::floor(x)), int(std::floor(y)), int(std::ceil(x + w)), int(std::ceil(y + h)),
      [=](float px, float py) { return round_rect_distance(px, py, x, y, w, h, radius); },
      [=](float, float py) { return mix(top, bottom, std::clamp((py - y) / h, 0.0f, 1.0f)); });
}

void fill_circle(const kit::Pixmap& canvas, float cx, float cy, float radius, Rgb c) {
  // The box is one pixel wider than the circle on each side, so that the fading fringe half a
  // pixel outside is covered.
  fill_shape(
      canvas, int(cx - radius - 1), int(cy - radius - 1), int(cx + radius + 1), int(cy + radius + 1),
      [=](float px, float py) { return std::hypot(px - cx, py - cy) - radius; }, [=](float, float) { return c; });
}

void fill_polygon(const kit::Pixmap& canvas, const std::vector<Point>& points, Rgb c) {
  // Fewer than three points enclose nothing, so nothing is drawn.
  if (points.size() < 3) return;
  float x0 = points[0].x, x1 = points[0].x, y0 = points[0].y, y1 = points[0].y;
  for (const Point& p : points) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  fill_shape(
      canvas, int(x0) - 1, int(y0) - 1, int(x1) + 1, int(y1) + 1,
      [&](float px, float py) { return polygon_distance(px, py, points); }, [=](float, float) { return c; });
}

void stroke(const kit::Pixmap& canvas, Point a, Point b, float width, Rgb c) {
  // The shape is the segment thickened by r, with round ends.
  const float r = width / 2;
  fill_shape(
      canvas, int(std::min(a.x, b.x) - r - 1), int(std::min(a.y, b.y) - r - 1), int(std::max(a.x, b.x) + r + 1),
      int(std::max(a.y, b.y) + r + 1), [=](float px, float py) { return segment_distance(px, py, a, b) - r; },
      [=](float, float) { return c; });
}

kit::Pixmap crop(const kit::Pixmap& source, int x, int y, int w, int h) {
  // Copies pixels read through kit::ReadPixel, with alpha forced opaque.
  kit::Pixmap out = kit::CreatePixmap(w, h, kOpaque);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) out->pixels[size_t(j) * w + i] = kit::ReadPixel(source, x + i, y + j) | kOpaque;
  return out;
}

}  // namespace paint
