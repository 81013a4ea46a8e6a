// The seven stages of a sparkle, growing and then fading: light on black, for additive drawing
// about the picture's centre.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "canvas.h"
#include "picture_files.h"
#include "pictures.h"
#include "tools/tool_report.h"

namespace paint {

namespace {

constexpr int kSize = 96;
constexpr float kPi = 3.14159265f;

// A ray along the u axis: bright at the centre, thinning and dimming to its end at length.
float ray(float u, float v, float length) {
  const float along = std::fabs(u) / length;
  if (along >= 1.0f) return 0.0f;
  const float width = 1.0f + 2.0f * (1.0f - along);
  return 1.4f * std::exp(-std::fabs(v) / width) * (1.0f - along);
}

// Light at (x, y) from the centre of a sparkle of the given reach, turned by angle.
float light(float x, float y, float reach, float angle) {
  const float r = std::hypot(x, y) / reach;
  const float glow = 1.2f * std::exp(-(r / 0.18f) * (r / 0.18f)) + 0.4f * std::exp(-(r / 0.5f) * (r / 0.5f));
  float rays = 0.0f;
  for (int k = 0; k < 4; ++k) {
    const float a = angle + float(k) * kPi / 4;
    const float u = x * std::cos(a) + y * std::sin(a);
    const float v = -x * std::sin(a) + y * std::cos(a);
    rays += (k % 2 == 0 ? 1.0f : 0.45f) * ray(u, v, reach * (k % 2 == 0 ? 1.0f : 0.55f));
  }
  return glow + rays;
}

kit::Pixmap draw_stage(int stage) {
  const float reach[] = {0, 0.25f, 0.5f, 0.75f, 0.95f, 1.0f, 0.92f, 0.8f};
  const float strength[] = {0, 0.65f, 0.9f, 1.0f, 1.0f, 0.8f, 0.55f, 0.3f};
  kit::Pixmap canvas = new_canvas(kSize, kSize, kBlack);
  const float centre = kSize / 2.0f;
  const float angle = float(stage) * kPi / 24;  // the rays turn a little from stage to stage
  const Rgb warm = {255, 226, 160};
  const Rgb core = {255, 255, 255};
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float px = x + 0.5f - centre;
      const float py = y + 0.5f - centre;
      const float v = strength[stage] * light(px, py, centre * reach[stage], angle);
      add_pixel(canvas, x, y, warm, std::min(v, 1.0f));
      add_pixel(canvas, x, y, core, std::clamp(v - 0.6f, 0.0f, 1.0f));
    }
  }
  return canvas;
}

}  // namespace

bool paint_sparkle(const std::string& images) {
  const std::string folder = images + "flash/1/";
  if (!kit::CreateDir(folder, true)) {
    tools::report_failure("kovrune-paint", "cannot make " + folder);
    return false;
  }
  for (int stage = 1; stage <= 7; ++stage)
    if (!save_png(draw_stage(stage), folder + std::to_string(stage) + ".png")) return false;
  return true;
}

}  // namespace paint
