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

// Asked again and again while long work goes on (every megabyte of the photograph read, every few
// rows decoded, before every piece), with how far it has come, 0 to 1: false asks the work to
// stop, which then fails and leaves nothing behind. The game's check or cut, on a thread of its
// own, tells the window's progress bar here and stops when the player or a quit asks; the
// cutter's command line looks at its stop signal without it.
using Progress = kit::KeepGoing;
// A step of the whole work, from start to end of it: the step's own progress, 0 to 1, told to
// whole as the whole's.
Progress progress_part(const Progress& whole, double start, double end);

// The largest photograph the cutter takes: 100 megapixels, at most 32768 pixels a side. A larger
// one is refused from its header, before any pixel is decoded.
constexpr kit::PictureLimit kPhotoLimit = {32768, 32768, 100'000'000};
// Why a photograph of width × height pixels is refused for its size (none at all: empty or
// damaged); "" when it is within kPhotoLimit.
std::string size_problem(const std::string& path, int64_t width, int64_t height);

// The most bytes a photograph of width × height pixels can need, in any format the cutter reads:
// 16 bytes a pixel (more than a PNG of 16-bit channels with alpha stored without compression, or
// the worst JPEG), and 64 MiB besides for what comes with a photograph (a preview, a colour
// profile, notes). The work on a file is bounded by this, never by the file's length: a picture's
// header followed by gigabytes of zeros is refused at once instead of being walked through.
constexpr int64_t kRoomBesidesPixels = int64_t{64} << 20;
// The open file's length in bytes, -1 when it cannot be told.
int64_t file_length(std::FILE* file);
int64_t most_photo_bytes(int64_t width, int64_t height);
// Why a file of length bytes is refused as a photograph of width × height pixels, naming both
// sizes; "" when the length is one such a photograph can have.
std::string length_problem(const std::string& path, int64_t width, int64_t height, int64_t length);

// The size of the picture a photograph of width × height becomes on the table: scaled down,
// keeping its shape, until it fits the picture area; one that fits keeps its size.
void fitted_size(int64_t width, int64_t height, int& fitted_width, int& fitted_height);

// The photograph, opened once, only when it is a plain file at that moment (opening never waits
// on a named pipe), with its kind known from its first bytes. JPEG through libjpeg, decoded at
// the smallest of 1/8, 1/4 or 1/2 of its size (down to 1/most_shrink) that still covers its
// fitted size, so that the decoder neither holds nor works through a picture larger than the
// table needs; PNG and BMP through the kit, scaled to their fitted size row by row as they are
// decoded (most_shrink 1 decodes them whole instead). nullptr with a reason when it cannot be
// read, is beyond kPhotoLimit or longer than its picture can need, or progress asked to stop.
kit::Pixmap load_photo(const std::string& path, std::string& error, const Progress& progress = {}, int most_shrink = 8);
// JPEG only, from the file open at its start; the decoder shrinks the picture by at most
// most_shrink (1, 2, 4 or 8) and only while it still covers its fitted size: 1 decodes it whole.
// nullptr with a reason when the file is not a JPEG we can decode, is longer than its picture can
// need (most_photo_bytes) or holds no picture header in its first kRoomBesidesPixels bytes.
// progress is asked every 64 KB read and every few rows, also while the decoder reads every scan
// of a progressive JPEG before its first row.
kit::Pixmap load_jpeg(std::FILE* file, const std::string& path, std::string& error, int most_shrink,
                      const Progress& progress = {});
// Whether the photograph can be cut, told without decoding it whole, as a drop is answered: a
// plain file the cutter reads, of a size within kPhotoLimit and a length its picture can need,
// whose data run whole to its end (a JPEG decoded to its end at 1/8 of its size, the chunks of a
// PNG, the length a BMP's pixels need). "" when it can; else why not, naming the file.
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
