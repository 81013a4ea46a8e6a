// The photograph: reading it, fitting it to the table and preparing its pixels for cutting.
#pragma once

#include <cstdint>
#include <string>

#include "kit/kit.h"

namespace cut {

// The most of the table (game::kTableWidth × game::kTableHeight) the assembled picture may cover.
constexpr int kMaxPictureWidth = 760;
constexpr int kMaxPictureHeight = 560;

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
};

// The largest photograph the cutter takes: 100 megapixels, at most 32768 pixels a side. A larger
// one is refused from its header, before any pixel is decoded.
constexpr kit::PictureLimit kPhotoLimit = {32768, 32768, 100'000'000};
// Why a photograph of width × height pixels is refused for its size; "" when it is within
// kPhotoLimit.
std::string size_problem(const std::string& path, int64_t width, int64_t height);

// JPEG through libjpeg, PNG and BMP through the kit. nullptr with a reason when it cannot be read
// or is beyond kPhotoLimit.
kit::Pixmap load_photo(const std::string& path, std::string& error);
// JPEG only; nullptr with a reason when the file is not a JPEG we can decode.
kit::Pixmap load_jpeg(const std::string& path, std::string& error);

// Scales the photograph down (smoothly, keeping its shape) until it fits the picture area; a
// photograph that fits already keeps its size. Every pixel comes out opaque; a translucent pixel
// is laid on black first. nullptr when memory runs out.
kit::Pixmap fit_to_table(const kit::Pixmap& photo);

// Pure black is transparent in the game, so the photograph's own black becomes (1, 1, 1).
void lift_black(const kit::Pixmap& picture);

// A dark, muted table colour in the picture's own average hue.
Rgb table_colour(const kit::Pixmap& picture);

// The picture as the library and the preview show it: fitted into 264 × 198 and letterboxed on
// the table colour.
kit::Pixmap thumbnail(const kit::Pixmap& picture, Rgb background);

}  // namespace cut
