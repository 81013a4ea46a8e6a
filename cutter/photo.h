// The photograph: reading it, fitting it to the table and preparing its pixels for cutting.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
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

// Asked every few rows of a photograph while it is decoded, and before every piece while it is
// cut: false asks the work to stop, which then fails and leaves nothing behind. The game keeps its
// window answering here; the cutter's command line looks at its stop signal without it.
using Progress = std::function<bool()>;

// The largest photograph the cutter takes: 100 megapixels, at most 32768 pixels a side. A larger
// one is refused from its header, before any pixel is decoded.
constexpr kit::PictureLimit kPhotoLimit = {32768, 32768, 100'000'000};
// Why a photograph of width × height pixels is refused for its size (none at all: empty or
// damaged); "" when it is within kPhotoLimit.
std::string size_problem(const std::string& path, int64_t width, int64_t height);

// The size of the picture a photograph of width × height becomes on the table: scaled down,
// keeping its shape, until it fits the picture area; one that fits keeps its size.
void fitted_size(int64_t width, int64_t height, int& fitted_width, int& fitted_height);

// The photograph, opened once, only when it is a plain file at that moment (opening never waits
// on a named pipe), with its kind known from its first bytes. JPEG through libjpeg, decoded at
// the smallest of 1/8, 1/4 or 1/2 of its size (down to 1/most_shrink) that still covers its
// fitted size, so that the decoder neither holds nor works through a picture larger than the
// table needs; PNG and BMP through the kit. nullptr with a reason when it cannot be read, is beyond kPhotoLimit, or
// progress asked to stop.
kit::Pixmap load_photo(const std::string& path, std::string& error, const Progress& progress = {}, int most_shrink = 8);
// JPEG only, from the file open at its start; the decoder shrinks the picture by at most
// most_shrink (1, 2, 4 or 8) and only while it still covers its fitted size: 1 decodes it whole.
// nullptr with a reason when the file is not a JPEG we can decode.
kit::Pixmap load_jpeg(std::FILE* file, const std::string& path, std::string& error, int most_shrink,
                      const Progress& progress = {});
// Whether the photograph can be cut, told without decoding it whole, as a drop is answered: a
// plain file the cutter reads, of a size within kPhotoLimit, whose data run whole to its end (a
// JPEG decoded to its end at 1/8 of its size, the chunks of a PNG, the length a BMP's pixels
// need). "" when it can; else why not, naming the file.
std::string photo_problem(const std::string& path, const Progress& progress = {});
// The JPEG check of photo_problem, from the file open at its start.
std::string jpeg_problem(std::FILE* file, const std::string& path, const Progress& progress);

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
