/*
 * Writes finished pictures to disk, PNG through the kit and 24-bit BMP built byte by byte in
 * memory and written in one go. Each failure names the file on stderr and returns false.
 */
#include "picture_files.h"

#include <cstdint>
#include <cstdio>
#include <fstream>

#include "tools/little_endian.h"
#include "tools/tool_report.h"

namespace paint {

using tools::put16;
using tools::put32;

bool save_png(const kit::Pixmap& pixmap, const std::string& path) {
  if (pixmap && kit::SavePixmapPNG(pixmap, path, 9)) return true;
  tools::report_failure("kovrune-paint", "cannot write " + path);
  return false;
}

bool save_lettered(const kit::Pixmap& picture, const std::string& images, const std::string& file) {
  // A null picture means the lettering failed, so it is reported as that rather than as a failed
  // write.
  if (picture) return save_png(picture, images + file);
  tools::report_failure("kovrune-paint", "cannot letter " + file);
  return false;
}

bool save_bmp(const kit::Pixmap& pixmap, const std::string& path) {
  const int w = pixmap->width;
  const int h = pixmap->height;
  // For example, a width of 5 gives 15 bytes of pixels, padded to 16.
  const int row_bytes = (w * 3 + 3) / 4 * 4;  // rows are padded to four bytes
  const uint32_t image_bytes = uint32_t(row_bytes) * uint32_t(h);
  std::string out = "BM";
  put32(out, 54 + image_bytes);
  put32(out, 0);
  put32(out, 54);  // where the pixels start
  put32(out, 40);  // size of the info header
  put32(out, uint32_t(w));
  put32(out, uint32_t(h));  // positive: rows from the bottom up
  put16(out, 1);
  put16(out, 24);
  put32(out, 0);  // no compression
  put32(out, image_bytes);
  put32(out, 2835);  // 72 dots an inch
  put32(out, 2835);
  put32(out, 0);
  put32(out, 0);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t p = kit::ReadPixel(pixmap, x, y);
      // The low three bytes of each pixel go out low byte first; any higher byte is dropped.
      out.push_back(char(p & 0xff));
      out.push_back(char((p >> 8) & 0xff));
      out.push_back(char((p >> 16) & 0xff));
    }
    out.append(size_t(row_bytes - w * 3), '\0');
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(out.data(), std::streamsize(out.size()));
  file.close();
  // The stream's state after close reflects both the write and the close.
  if (!file) tools::report_failure("kovrune-paint", "cannot write " + path);
  return bool(file);
}

}  // namespace paint
