// Reading pictures into pixmaps (PNG through libpng, BMP through SDL) and writing PNG files.
//
// Only plain files are read, opened without waiting. Every reader takes the picture's size from
// the file's header first and refuses a picture beyond the caller's limit before any pixel buffer
// is made. Decoding gives the file's exact colour values: the game computes colour statistics
// from them, so no gamma or colour correction is applied. libpng reports errors by a long jump
// back to the routine that called setjmp; those routines hold nothing that needs destroying, and
// everything they fill lives in their caller's frame.
#include <SDL.h>
#include <png.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/whole_file.h"

namespace kit {

namespace {

constexpr size_t kSignatureBytes = 8;
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

struct FileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Errors end the decode or encode quietly; the caller reports a failure.
[[noreturn]] void on_png_error(png_structp png, png_const_charp) { std::longjmp(png_jmpbuf(png), 1); }
void on_png_warning(png_structp, png_const_charp) {}

struct PngReader {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, on_png_error, on_png_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  ~PngReader() { png_destroy_read_struct(&png, &info, nullptr); }
};

struct PngWriter {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, on_png_error, on_png_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  ~PngWriter() { png_destroy_write_struct(&png, &info); }
};

// Asks libpng for 8-bit pixels laid out in memory as 0xAARRGGBB words: palette and grey become
// RGB, 16-bit channels keep their high byte, alpha is kept when the file has it (an alpha
// channel or a transparent colour) and is 255 otherwise.
void set_argb_output(png_structp png, png_infop info) {
  const int color_type = png_get_color_type(png, info);
  const bool alpha = (color_type & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  if (!alpha) png_set_filler(png, 0xff, kLittleEndian ? PNG_FILLER_AFTER : PNG_FILLER_BEFORE);
  if (kLittleEndian) {
    png_set_bgr(png);
  } else {
    png_set_swap_alpha(png);
  }
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
}

// Asked every few rows while a PNG is decoded whether to go on; libpng hands it to the row callback
// as its error pointer.
struct RowLook {
  const std::function<bool()>* keep_going = nullptr;
  png_uint_32 rows = 0;
};

// After every row: every 64 rows, a decode that should not go on ends as a failed one.
void on_png_row(png_structp png, png_uint_32, int) {
  auto* look = static_cast<RowLook*>(png_get_error_ptr(png));
  if (++look->rows % 64 == 0 && !(*look->keep_going)()) png_error(png, "stopped");
}

// Decodes the PNG whose signature has already been read from `file` into `out`; `rows` is
// scratch space for the row pointers. libpng itself refuses a header wider or taller than the
// limit; the pixel count is checked once the header is read.
bool read_png(png_structp png, png_infop info, FILE* file, const PictureLimit& limit, PixmapData* out,
              std::vector<png_bytep>* rows, RowLook* look) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  if (look->keep_going && *look->keep_going) {
    png_set_error_fn(png, look, on_png_error, on_png_warning);
    png_set_read_status_fn(png, on_png_row);
  }
  png_set_sig_bytes(png, kSignatureBytes);
  png_set_user_limits(png, png_uint_32(std::max(limit.width, 1)), png_uint_32(std::max(limit.height, 1)));
  // Only the chunks that make the pixels are read (the header, the palette, the transparency and
  // the image data); every other one (texts, colour profiles, gamma, none of which the game
  // applies) is skipped unread, so that one that claims a gigabyte, as a damaged file's may,
  // reserves nothing.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (!PictureFits(width, height, limit)) return false;
  set_argb_output(png, info);
  if (png_get_rowbytes(png, info) != size_t(width) * 4) return false;
  out->width = int(width);
  out->height = int(height);
  out->pixels.resize(size_t(width) * height);
  rows->resize(height);
  for (png_uint_32 y = 0; y < height; ++y) (*rows)[y] = reinterpret_cast<png_bytep>(&out->pixels[size_t(y) * width]);
  png_read_image(png, rows->data());
  return true;
}

bool has_png_signature(FILE* file) {
  png_byte signature[kSignatureBytes];
  return std::fread(signature, 1, kSignatureBytes, file) == kSignatureBytes &&
         png_sig_cmp(signature, 0, kSignatureBytes) == 0;
}

// Decodes a PNG from `file`, positioned at its start; keep_going, when given, is asked every few
// rows.
Pixmap decode_png(FILE* file, const PictureLimit& limit, const std::function<bool()>* keep_going = nullptr) {
  if (!has_png_signature(file)) return nullptr;
  try {
    PngReader reader;
    if (!reader.info) return nullptr;
    auto pixmap = std::make_shared<PixmapData>();
    std::vector<png_bytep> rows;
    RowLook look{keep_going};
    if (!read_png(reader.png, reader.info, file, limit, pixmap.get(), &rows, &look)) return nullptr;
    return pixmap;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

uint32_t little_endian(const unsigned char* bytes, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

// The width and height a BMP's header gives, read as SDL reads them: the OS/2 core header
// (12 bytes) holds them as unsigned 16-bit numbers, every later header (40 bytes or more) as
// signed 32-bit ones, a negative height meaning rows from the top. False when the header is cut
// short or of another size, which SDL refuses too. `file` is positioned at its start.
bool bmp_size(FILE* file, int64_t& width, int64_t& height) {
  constexpr size_t kFileHeader = 14;
  unsigned char header[kFileHeader + 12];
  if (std::fread(header, 1, sizeof header, file) != sizeof header) return false;
  const unsigned char* info = header + kFileHeader;
  const uint32_t info_size = little_endian(info, 4);
  if (info_size == 12) {
    width = little_endian(info + 4, 2);
    height = little_endian(info + 6, 2);
    return true;
  }
  if (info_size < 40) return false;
  width = int32_t(little_endian(info + 4, 4));
  height = int32_t(little_endian(info + 8, 4));
  if (height < 0) height = -height;
  return true;
}

// The width and height in a PNG's IHDR chunk, which comes first. `file` is positioned at its start.
bool png_size(FILE* file, int64_t& width, int64_t& height) {
  unsigned char header[kSignatureBytes + 16];
  if (std::fread(header, 1, sizeof header, file) != sizeof header) return false;
  const unsigned char* ihdr = header + kSignatureBytes;
  if (png_sig_cmp(header, 0, kSignatureBytes) != 0 || std::memcmp(ihdr + 4, "IHDR", 4) != 0) return false;
  width = png_get_uint_32(ihdr + 8);
  height = png_get_uint_32(ihdr + 12);
  return true;
}

// The file's length in bytes, -1 when it cannot be told.
int64_t file_length(FILE* file) {
  struct stat info;
  return fstat(fileno(file), &info) == 0 ? int64_t(info.st_size) : -1;
}

// Whether the PNG in `file`, positioned at its start, runs chunk by chunk to its end chunk within
// the file: a file cut short has none.
bool png_whole(FILE* file) {
  const int64_t length = file_length(file);
  if (!has_png_signature(file)) return false;
  int64_t at = kSignatureBytes;
  for (;;) {
    unsigned char head[8];
    if (fseeko(file, off_t(at), SEEK_SET) != 0 || std::fread(head, 1, sizeof head, file) != sizeof head) return false;
    const png_uint_32 data = png_get_uint_32(head);
    if (data > 0x7FFFFFFFu) return false;
    if (std::memcmp(head + 4, "IEND", 4) == 0) return true;
    at += 8 + int64_t(data) + 4;  // length and type, the data, the check sum
    if (at > length) return false;
  }
}

// Whether the BMP in `file`, positioned at its start, is as long as its pixels need when they are
// stored plainly (no run-length compression, whose length the header does not tell).
bool bmp_whole(FILE* file) {
  unsigned char header[14 + 20] = {};
  const size_t got = std::fread(header, 1, sizeof header, file);
  if (got < 14 + 12) return false;
  const unsigned char* info = header + 14;
  const uint32_t info_size = little_endian(info, 4);
  int64_t width = 0, height = 0, bits = 0, compression = 0;
  if (info_size == 12) {
    width = little_endian(info + 4, 2);
    height = little_endian(info + 6, 2);
    bits = little_endian(info + 10, 2);
  } else {
    if (got < sizeof header) return false;
    width = int32_t(little_endian(info + 4, 4));
    height = int32_t(little_endian(info + 8, 4));
    bits = little_endian(info + 14, 2);
    compression = little_endian(info + 16, 4);
  }
  constexpr int64_t kPlain = 0, kBitFields = 3, kAlphaBitFields = 6;
  if (compression != kPlain && compression != kBitFields && compression != kAlphaBitFields) return true;
  const int64_t row = (std::abs(width) * bits + 31) / 32 * 4;
  return int64_t(little_endian(header + 10, 4)) + row * std::abs(height) <= file_length(file);
}

bool starts_as_bmp(FILE* file) {
  char magic[2] = {0, 0};
  const bool bmp = std::fread(magic, 1, 2, file) == 2 && magic[0] == 'B' && magic[1] == 'M';
  std::rewind(file);
  return bmp;
}

// SDL reads every kind of BMP, from the same open file once its header has been checked; its
// pixels are then converted to 0xAARRGGBB words.
Pixmap load_bmp(FILE* file, const PictureLimit& limit) {
  int64_t width = 0, height = 0;
  if (!bmp_size(file, width, height) || !PictureFits(width, height, limit)) return nullptr;
  std::rewind(file);
  SDL_RWops* source = SDL_RWFromFP(file, SDL_FALSE);
  if (!source) return nullptr;
  SDL_Surface* raw = SDL_LoadBMP_RW(source, 1);
  if (!raw) return nullptr;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  if (!argb) return nullptr;
  Pixmap pixmap = CreatePixmap(argb->w, argb->h);
  if (pixmap && SDL_LockSurface(argb) == 0) {
    for (int y = 0; y < argb->h; ++y) {
      const auto* row = static_cast<const uint8_t*>(argb->pixels) + size_t(y) * argb->pitch;
      std::memcpy(&pixmap->pixels[size_t(y) * argb->w], row, size_t(argb->w) * 4);
    }
    SDL_UnlockSurface(argb);
  } else {
    pixmap = nullptr;
  }
  SDL_FreeSurface(argb);
  return pixmap;
}

bool opaque(const PixmapData& pixmap) {
  for (uint32_t p : pixmap.pixels) {
    if ((p >> 24) != 0xff) return false;
  }
  return true;
}

// Encodes `pixmap` into `file`: RGB when every pixel is opaque, else RGBA. `rows` is scratch
// space for the row pointers.
bool write_png(png_structp png, png_infop info, FILE* file, const PixmapData* pixmap, int compression,
               std::vector<png_bytep>* rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  const bool alpha = !opaque(*pixmap);
  png_init_io(png, file);
  png_set_compression_level(png, compression);
  png_set_IHDR(png, info, pixmap->width, pixmap->height, 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Memory holds B G R A bytes on a little-endian machine and A R G B on a big-endian one.
  if (kLittleEndian) {
    png_set_bgr(png);
    if (!alpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
  } else if (alpha) {
    png_set_swap_alpha(png);
  } else {
    png_set_filler(png, 0, PNG_FILLER_BEFORE);
  }
  // libpng copies each row before transforming it, so the pixmap itself is never written to.
  rows->resize(pixmap->height);
  for (int y = 0; y < pixmap->height; ++y) {
    (*rows)[y] = reinterpret_cast<png_bytep>(const_cast<uint32_t*>(&pixmap->pixels[size_t(y) * pixmap->width]));
  }
  png_write_image(png, rows->data());
  png_write_end(png, nullptr);
  return true;
}

bool write_png_file(FILE* file, const PixmapData& pixmap, int compression) {
  try {
    PngWriter writer;
    if (!writer.info) return false;
    std::vector<png_bytep> rows;
    return write_png(writer.png, writer.info, file, &pixmap, compression, &rows);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

bool PictureFits(int64_t width, int64_t height, const PictureLimit& limit) {
  return width >= 1 && height >= 1 && width <= limit.width && height <= limit.height && width * height <= limit.pixels;
}

Pixmap LoadPixmapPNG(const std::string& path, const PictureLimit& limit) {
  File file(OpenPlainFile(path));
  if (!file) return nullptr;
  return decode_png(file.get(), limit);
}

Pixmap LoadPixmap(const std::string& path, const PictureLimit& limit) {
  File file(OpenPlainFile(path));
  if (!file) return nullptr;
  return starts_as_bmp(file.get()) ? load_bmp(file.get(), limit) : decode_png(file.get(), limit);
}

Pixmap LoadPixmap(const std::string& path, const PictureLimit& limit, const std::function<bool()>& keep_going) {
  File file(OpenPlainFile(path));
  if (!file) return nullptr;
  return starts_as_bmp(file.get()) ? load_bmp(file.get(), limit) : decode_png(file.get(), limit, &keep_going);
}

bool PictureWhole(const std::string& path) {
  File file(OpenPlainFile(path));
  if (!file) return false;
  return starts_as_bmp(file.get()) ? bmp_whole(file.get()) : png_whole(file.get());
}

bool PictureSize(const std::string& path, int64_t& width, int64_t& height) {
  File file(OpenPlainFile(path));
  if (!file) return false;
  return starts_as_bmp(file.get()) ? bmp_size(file.get(), width, height) : png_size(file.get(), width, height);
}

bool SavePixmapPNG(const Pixmap& pixmap, const std::string& path, int compression, int access) {
  if (!pixmap || pixmap->width <= 0 || pixmap->height <= 0 ||
      pixmap->pixels.size() != size_t(pixmap->width) * pixmap->height) {
    return false;
  }
  std::string temporary;
  FILE* file = internal::OpenTemporary(path, access, temporary);
  if (!file) return false;
  const bool written = write_png_file(file, *pixmap, std::clamp(compression, 0, 9));
  return internal::FinishTemporary(file, temporary, path, access, written);
}

}  // namespace kit
