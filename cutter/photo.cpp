// Reading the photograph and preparing its pixels for the cut.
#include "cutter/photo.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "cutter/puzzle_folder.h"
#include "model/puzzle_format.h"

namespace cut {

namespace {

using game::kThumbHeight;
using game::kThumbWidth;

// Whether the file, open at its start, begins as a JPEG does; it is left at its start.
bool starts_like_jpeg(std::FILE* file) {
  unsigned char magic[3] = {0, 0, 0};
  // Only the three bytes FF D8 FF count as a JPEG start; a file shorter than three bytes is taken
  // as not a JPEG, and the rewind lets the decoder read from byte 0 either way.
  const bool jpeg = std::fread(magic, 1, 3, file) == 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF;
  std::rewind(file);
  return jpeg;
}

// Why the photograph could not be opened as a plain file.
std::string unopened(const std::string& path) {
  // errno is saved before stat runs, because stat may overwrite it; a path that exists but is no
  // regular file (a folder, a pipe) gets its own reason instead of the open's error.
  const int error = errno;
  struct stat info;
  if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return path + " is not a plain file";
  return "cannot open the photograph " + path + ": " + std::strerror(error);
}

// Why a PNG or BMP cannot be cut, from its header's size and the file's length; "" when it can.
std::string png_or_bmp_header_problem(const std::string& path, int64_t length) {
  int64_t width = 0, height = 0;
  // A header the kit cannot size is reported as no known picture at all; the length is judged only
  // once the size is within limits, since most_photo_bytes means nothing for an empty or oversized
  // header.
  if (!kit::PictureSize(path, width, height)) return "the file " + path + " is not a PNG, JPEG or BMP picture";
  const std::string size = size_problem(path, width, height);
  return size.empty() ? length_problem(path, width, height, length) : size;
}

// Why a PNG or BMP cannot be cut, from its header, its length and its data, walked to their end;
// "" when it can.
std::string png_or_bmp_problem(const std::string& path, int64_t length, const Progress& progress) {
  const std::string header = png_or_bmp_header_problem(path, length);
  if (!header.empty()) return header;
  std::string stopped;
  // PictureWhole fails both when progress stops it and when the data run short; a non-empty
  // stopped tells the two apart.
  if (kit::PictureWhole(path, [&](double done) { return !stop_requested(progress, done, stopped); })) return "";
  if (!stopped.empty()) return stopped;
  return "the photograph " + path + " is damaged: the file ends before the picture does";
}

// A size in bytes as a person reads it: "900 bytes", "64.0 MB", "20.0 GB".
std::string readable_bytes(int64_t bytes) {
  const struct {
    int64_t size;
    const char* unit;
  } units[] = {{int64_t{1} << 30, "GB"}, {int64_t{1} << 20, "MB"}, {int64_t{1} << 10, "KB"}};
  // Units run largest first and the first one not above the size wins: 1536 gives "1.5 KB", 1023
  // gives "1023 bytes".
  for (const auto& u : units) {
    if (bytes < u.size) continue;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %s", double(bytes) / double(u.size), u.unit);
    return text;
  }
  return std::to_string(bytes) + " bytes";
}

int red(uint32_t argb) { return int(argb >> 16 & 0xFF); }
int green(uint32_t argb) { return int(argb >> 8 & 0xFF); }
int blue(uint32_t argb) { return int(argb & 0xFF); }

uint32_t opaque(int r, int g, int b) { return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

// Lays a translucent pixel on black, so what the player sees does not depend on alpha.
uint32_t flatten(uint32_t argb) {
  // Each channel is scaled by alpha over 255 and the result made opaque: alpha 128 with red 200
  // gives red 25600 / 255 = 100; alpha 0 gives opaque black.
  int a = int(argb >> 24);
  if (a == 255) return argb;
  return opaque(red(argb) * a / 255, green(argb) * a / 255, blue(argb) * a / 255);
}

}  // namespace

std::string size_problem(const std::string& path, int64_t width, int64_t height) {
  // A header of zero or negative size also fails PictureFits, so it is told apart below before the
  // limit message is built.
  if (kit::PictureFits(width, height, kPhotoLimit)) return "";
  if (width < 1 || height < 1) {
    return "the photograph " + path + " is empty or damaged: its header says " + std::to_string(width) + " x " +
           std::to_string(height) + " pixels";
  }
  return "the photograph " + path + " is " + std::to_string(width) + " x " + std::to_string(height) +
         " pixels; the cutter takes at most " + std::to_string(kPhotoLimit.pixels / 1'000'000) + " megapixels and " +
         std::to_string(kPhotoLimit.width) + " pixels a side";
}

int64_t file_length(std::FILE* file) {
  struct stat info;
  // The length comes from the open file, so it is the file about to be read; -1 is never above
  // most_photo_bytes, so an unknown length refuses nothing.
  return fstat(fileno(file), &info) == 0 ? int64_t(info.st_size) : -1;
}

// For 1000 × 1000 pixels: 16 000 000 + 67 108 864 = 83 108 864 bytes.
int64_t most_photo_bytes(int64_t width, int64_t height) { return 16 * width * height + kRoomBesidesPixels; }

std::string length_problem(const std::string& path, int64_t width, int64_t height, int64_t length) {
  const int64_t most = most_photo_bytes(width, height);
  if (length <= most) return "";
  return "the file " + path + " is " + readable_bytes(length) + " long, more than a photograph of " +
         std::to_string(width) + " x " + std::to_string(height) + " pixels can need (" + readable_bytes(most) +
         "): it holds something else besides the picture";
}

Progress progress_part(const Progress& whole, double start, double end) {
  if (!whole) return {};
  // done is clamped before mapping: start 0.2, end 0.6 and done 0.5 tell whole 0.4; an empty whole
  // stays empty.
  return [whole, start, end](double done) { return whole(start + (end - start) * std::clamp(done, 0.0, 1.0)); };
}

void fitted_size(int64_t width, int64_t height, int& fitted_width, int& fitted_height) {
  // The smallest of the three ratios wins, so the picture never grows: 1000 × 500 gives min(1,
  // 0.76, 1.12) = 0.76, so 760 × 380.
  const double scale = std::min({1.0, double(kMaxPictureWidth) / width, double(kMaxPictureHeight) / height});
  // The clamps keep a very thin photograph at least one pixel across: 32768 × 1 scales its height
  // to 0.02, which becomes 1.
  fitted_width = int(std::clamp<int64_t>(std::llround(width * scale), 1, kMaxPictureWidth));
  fitted_height = int(std::clamp<int64_t>(std::llround(height * scale), 1, kMaxPictureHeight));
}

kit::Pixmap load_photo(const std::string& path, std::string& error, const Progress& progress, int most_shrink) {
  std::FILE* file = kit::OpenPlainFile(path);
  if (!file) {
    error = unopened(path);
    return nullptr;
  }
  const bool jpeg = starts_like_jpeg(file);
  kit::Pixmap photo = jpeg ? load_jpeg(file, path, error, most_shrink, progress) : nullptr;
  // The length is taken before the file is closed; on the JPEG path load_jpeg has already set
  // error when it returned nullptr.
  const int64_t length = file_length(file);
  std::fclose(file);
  if (jpeg) return photo;
  int64_t width = 0, height = 0;
  // An unreadable header is left to the decode below, which then fails with the generic message; a
  // readable one is checked for size and length before any pixel is decoded.
  const std::string header = kit::PictureSize(path, width, height) ? png_or_bmp_header_problem(path, length) : "";
  if (!header.empty()) {
    error = header;
    return nullptr;
  }
  std::string stopped;
  const kit::KeepGoing keep_going = [&](double done) { return !stop_requested(progress, done, stopped); };
  const kit::FitSize fit = [](int w, int h, int& fitted_w, int& fitted_h) { fitted_size(w, h, fitted_w, fitted_h); };
  photo = most_shrink == 1 ? kit::LoadPixmap(path, kPhotoLimit, keep_going)
                           : kit::LoadPixmapFitted(path, kPhotoLimit, fit, keep_going);
  // A stop is checked before the null picture, so it reports its own reason rather than an
  // unreadable file.
  if (!stopped.empty()) {
    error = stopped;
    return nullptr;
  }
  if (!photo || photo->width <= 0 || photo->height <= 0) {
    error = "cannot read the photograph " + path + " (PNG, JPEG or BMP expected)";
    return nullptr;
  }
  return photo;
}

std::string photo_problem(const std::string& path, const Progress& progress) {
  std::FILE* file = kit::OpenPlainFile(path);
  if (!file) return unopened(path);
  const bool jpeg = starts_like_jpeg(file);
  // file_length must run while the file is still open, before fclose below.
  const std::string problem =
      jpeg ? jpeg_problem(file, path, progress) : png_or_bmp_problem(path, file_length(file), progress);
  std::fclose(file);
  return problem;
}

kit::Pixmap fit_to_table(const kit::Pixmap& photo) {
  int width = 0, height = 0;
  fitted_size(photo->width, photo->height, width, height);
  kit::Pixmap picture;
  // Both branches end in a new pixmap holding the photograph's pixels, which the flattening loop
  // below then makes opaque.
  if (width != photo->width || height != photo->height) {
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
    // Alpha is ignored: any pixel whose red, green and blue are all zero becomes opaque (1, 1, 1).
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
  // At least 1, so an empty picture averages to black instead of dividing by zero.
  double n = std::max<size_t>(1, picture->pixels.size());
  double avg[3] = {sum[0] / n, sum[1] / n, sum[2] / n};
  // The average's hue, at a low brightness and a moderate saturation: a photograph's average is
  // nearly grey, so its own saturation is raised (within bounds) for the hue to show.
  double top = std::max({avg[0], avg[1], avg[2]});
  double bottom = std::min({avg[0], avg[1], avg[2]});
  // Average (100, 80, 60): saturation 0.4, doubled 0.8, clamped to 0.55; places 1, 0.5, 0 give
  // (62, 45, 28). A grey average has saturation 0, so muted is 0.2, every place is 1, and the
  // result is (62, 62, 62).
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
  // The full width is tried first, and the height is capped only if it overflows: for a 264 × 198
  // thumbnail, 760 × 380 gives 264 × 132, placed 33 rows down.
  int height = int(std::lround(double(kThumbWidth) * picture->height / picture->width));
  if (height > kThumbHeight) {
    height = kThumbHeight;
    width = int(std::lround(double(kThumbHeight) * picture->width / picture->height));
  }
  // The clamps keep extreme shapes at least one pixel wide and high and inside the thumbnail.
  width = std::clamp(width, 1, kThumbWidth);
  height = std::clamp(height, 1, kThumbHeight);
  kit::Pixmap small = kit::ResizePixmap(picture, width, height);
  kit::Pixmap thumb = kit::CreatePixmap(kThumbWidth, kThumbHeight, opaque(background.r, background.g, background.b));
  int left = (kThumbWidth - width) / 2;
  int top = (kThumbHeight - height) / 2;
  for (int y = 0; y < height; y++) {
    for (int x = 0; x < width; x++)
      kit::WritePixel(thumb, left + x, top + y, kit::ReadPixel(small, x, y) | 0xFF000000u);
  }
  return thumb;
}

}  // namespace cut
