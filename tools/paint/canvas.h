// Shapes with smooth edges drawn into a pixmap. Every shape is given by its distance field, so
// its edge is anti-aliased by how much of each pixel it covers.
#pragma once

#include <functional>
#include <vector>

#include "kit/kit.h"
#include "palette.h"

namespace paint {

struct Point {
  float x = 0;
  float y = 0;
};

// A new opaque canvas filled with one colour.
kit::Pixmap new_canvas(int width, int height, Rgb fill);

// Paints colour c over pixel (x, y) with the given coverage (0 to 1); outside the canvas nothing.
void blend_pixel(const kit::Pixmap& canvas, int x, int y, Rgb c, float coverage);
// Adds light to a pixel, as additive blending would, clamped at white.
void add_pixel(const kit::Pixmap& canvas, int x, int y, Rgb c, float amount);

void fill_rect(const kit::Pixmap& canvas, int x, int y, int w, int h, Rgb c);

// Fills a shape given by its signed distance (negative inside) over the pixels of a bounding
// box, colouring each pixel by colour_at(x, y) for the pixels it covers.
void fill_shape(const kit::Pixmap& canvas, int x0, int y0, int x1, int y1,
                const std::function<float(float, float)>& distance, const std::function<Rgb(float, float)>& colour_at);

float round_rect_distance(float px, float py, float x, float y, float w, float h, float radius);
float polygon_distance(float px, float py, const std::vector<Point>& points);
float segment_distance(float px, float py, Point a, Point b);

void fill_round_rect(const kit::Pixmap& canvas, float x, float y, float w, float h, float radius, Rgb c);
// Top colour at y, bottom colour at y + h.
void fill_round_rect_gradient(const kit::Pixmap& canvas, float x, float y, float w, float h, float radius, Rgb top,
                              Rgb bottom);
void fill_circle(const kit::Pixmap& canvas, float cx, float cy, float radius, Rgb c);
void fill_polygon(const kit::Pixmap& canvas, const std::vector<Point>& points, Rgb c);
// A straight stroke with round ends.
void stroke(const kit::Pixmap& canvas, Point a, Point b, float width, Rgb c);

// The sub-rectangle of a pixmap, every pixel made fully opaque.
kit::Pixmap crop(const kit::Pixmap& source, int x, int y, int w, int h);

}  // namespace paint
