// Reading the photograph and preparing its pixels for the cut.
#include "cutter/photo.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "model/puzzle_format.h"

namespace cut {

namespace {

using game::kThumbHeight;
using game::kThumbWidth;

bool starts_like_jpeg(std::ifstream& in) {
  unsigned char magic[3] = {0, 0, 0};
  in.read(reinterpret_cast<char*>(magic), 3);
  return in && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF;
}

int red(uint32_t argb) { return int(argb >> 16 & 0xFF); }
int green(uint32_t argb) { return int(argb >> 8 & 0xFF); }
int blue(uint32_t argb) { return int(argb & 0xFF); }

uint32_t opaque(int r, int g, int b) { return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

// Lays a translucent pixel on black, so what the player sees does not depend on alpha.
uint32_t flatten(uint32_t argb) {
  int a = int(argb >> 24);
  if (a == 255) return argb;
  return opaque(red(argb) * a / 255, green(argb) * a / 255, blue(argb) * a / 255);
}

}  // namespace

std::string size_problem(const std::string& path, int64_t width, int64_t height) {
  if (kit::PictureFits(width, height, kPhotoLimit)) return "";
  return "the photograph " + path + " is " + std::to_string(width) + " x " + std::to_string(height) +
         " pixels; the cutter takes at most " + std::to_string(kPhotoLimit.pixels / 1'000'000) +
         " megapixels and " + std::to_string(kPhotoLimit.width) + " pixels a side";
}

kit::Pixmap load_photo(const std::string& path, std::string& error) {
  std::ifstream probe(path, std::ios::binary);
  if (!probe) {
    error = "cannot open the photograph " + path;
    return nullptr;
  }
  if (starts_like_jpeg(probe)) return load_jpeg(path, error);
  int64_t width = 0, height = 0;
  const std::string too_large = kit::PictureSize(path, width, height) ? size_problem(path, width, height) : "";
  if (!too_large.empty()) {
    error = too_large;
    return nullptr;
  }
  kit::Pixmap photo = kit::LoadPixmap(path, kPhotoLimit);
  if (!photo || photo->width <= 0 || photo->height <= 0) {
    error = "cannot read the photograph " + path + " (PNG, JPEG or BMP expected)";
    return nullptr;
  }
  return photo;
}

kit::Pixmap fit_to_table(const kit::Pixmap& photo) {
  double scale = std::min({1.0, double(kMaxPictureWidth) / photo->width, double(kMaxPictureHeight) / photo->height});
  kit::Pixmap picture;
  if (scale < 1.0) {
    int width = std::clamp(int(std::lround(photo->width * scale)), 1, kMaxPictureWidth);
    int height = std::clamp(int(std::lround(photo->height * scale)), 1, kMaxPictureHeight);
    picture = kit::ResizePixmap(photo, width, height);
  } else {
    picture = kit::CreatePixmap(photo->width, photo->height);
    if (picture) picture->pixels = photo->pixels;
  }
  if (!picture) return nullptr;
  for (uint32_t& p : picture->pixels) p = flatten(p);
  return picture;
}

void lift_black(const kit::Pixmap& picture) {
  for (uint32_t& p : picture->pixels) {
    if ((p & 0xFFFFFF) == 0) p = opaque(1, 1, 1);
  }
}

Rgb table_colour(const kit::Pixmap& picture) {
  double sum[3] = {0, 0, 0};
  for (uint32_t p : picture->pixels) {
    sum[0] += red(p);
    sum[1] += green(p);
    sum[2] += blue(p);
  }
  double n = std::max<size_t>(1, picture->pixels.size());
  double avg[3] = {sum[0] / n, sum[1] / n, sum[2] / n};
  // The average's hue, at a low brightness and a moderate saturation: a photograph's average is
  // nearly grey, so its own saturation is raised (within bounds) for the hue to show.
  double top = std::max({avg[0], avg[1], avg[2]});
  double bottom = std::min({avg[0], avg[1], avg[2]});
  double saturation = top > 0 ? (top - bottom) / top : 0;
  double muted = std::clamp(saturation * 2, 0.2, 0.55);
  const double value = 62;
  int out[3];
  for (int i = 0; i < 3; i++) {
    double place = top > bottom ? (avg[i] - bottom) / (top - bottom) : 1;  // 0 lowest, 1 highest channel
    out[i] = int(std::lround(value * (1 - muted + muted * place)));
  }
  return {out[0], out[1], out[2]};
}

kit::Pixmap thumbnail(const kit::Pixmap& picture, Rgb background) {
  int width = kThumbWidth;
  int height = int(std::lround(double(kThumbWidth) * picture->height / picture->width));
  if (height > kThumbHeight) {
    height = kThumbHeight;
    width = int(std::lround(double(kThumbHeight) * picture->width / picture->height));
  }
  width = std::clamp(width, 1, kThumbWidth);
  height = std::clamp(height, 1, kThumbHeight);
  kit::Pixmap small = kit::ResizePixmap(picture, width, height);
  kit::Pixmap thumb = kit::CreatePixmap(kThumbWidth, kThumbHeight, opaque(background.r, background.g, background.b));
  int left = (kThumbWidth - width) / 2;
  int top = (kThumbHeight - height) / 2;
  for (int y = 0; y < height; y++) {
    for (int x = 0; x < width; x++) kit::WritePixel(thumb, left + x, top + y, kit::ReadPixel(small, x, y) | 0xFF000000u);
  }
  return thumb;
}

}  // namespace cut
