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
#include <cctype>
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
#include "kit/row_scaler.h"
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

// The file's length in bytes, -1 when it cannot be told.
int64_t file_length(FILE* file) {
  struct stat info;
  return fstat(fileno(file), &info) == 0 ? int64_t(info.st_size) : -1;
}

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

// Rows and bytes between two looks at whether a long decode should go on.
constexpr png_uint_32 kRowsBetweenLooks = 64;
constexpr int64_t kBytesBetweenLooks = 1 << 20;
constexpr long kChunksBetweenLooks = 1 << 10;

// What a decode reads from and asks as it goes: libpng hands it to the reading function and to
// the row callback. keep_going, when there is one, is asked every megabyte read and every 64 rows,
// with the share of the file read so far; false ends the decode as a failed one.
struct PngSource {
  FILE* file = nullptr;
  const KeepGoing* keep_going = nullptr;
  int64_t length = 0;  // of the file, for the share read
  int64_t read = 0;
  int64_t read_at_last_look = 0;
  png_uint_32 rows = 0;
};

bool keeps_going(const PngSource& source) {
  if (!source.keep_going || !*source.keep_going) return true;
  const double done = source.length > 0 ? double(source.read) / double(source.length) : 0.0;
  return (*source.keep_going)(std::min(done, 1.0));
}

void read_from_file(png_structp png, png_bytep data, size_t length) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  source->read += int64_t(length);
  if (source->read - source->read_at_last_look >= kBytesBetweenLooks) {
    source->read_at_last_look = source->read;
    if (!keeps_going(*source)) png_error(png, "stopped");
  }
  if (std::fread(data, 1, length, source->file) != length) png_error(png, "the file ends too soon");
}

// After every row that libpng itself assembles (png_read_image).
void on_png_row(png_structp png, png_uint_32, int) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  if (++source->rows % kRowsBetweenLooks == 0 && !keeps_going(*source)) png_error(png, "stopped");
}

// Reads the header of the PNG whose signature has already been read from the source: false when
// it is beyond the limit. libpng itself refuses a header wider or taller than the limit; the pixel
// count is checked once the header is read.
bool read_png_header(png_structp png, png_infop info, PngSource* source, const PictureLimit& limit) {
  png_set_read_fn(png, source, read_from_file);
  png_set_sig_bytes(png, kSignatureBytes);
  png_set_user_limits(png, png_uint_32(std::max(limit.width, 1)), png_uint_32(std::max(limit.height, 1)));
  // Only the chunks that make the pixels are read (the header, the palette, the transparency and
  // the image data); every other one (texts, colour profiles, gamma, none of which the game
  // applies) is skipped unread, so that one that claims a gigabyte, as a damaged file's may,
  // reserves nothing.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_read_info(png, info);
  if (!PictureFits(png_get_image_width(png, info), png_get_image_height(png, info), limit)) return false;
  set_argb_output(png, info);
  return png_get_rowbytes(png, info) == size_t(png_get_image_width(png, info)) * 4;
}

// Decodes the whole PNG into `out`; `rows` is scratch space for the row pointers.
bool read_png(png_structp png, png_infop info, PngSource* source, const PictureLimit& limit, PixmapData* out,
              std::vector<png_bytep>* rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  if (!read_png_header(png, info, source, limit)) return false;
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  out->width = int(width);
  out->height = int(height);
  out->pixels.resize(size_t(width) * height);
  rows->resize(height);
  for (png_uint_32 y = 0; y < height; ++y) (*rows)[y] = reinterpret_cast<png_bytep>(&out->pixels[size_t(y) * width]);
  if (source->keep_going) png_set_read_status_fn(png, on_png_row);
  png_read_image(png, rows->data());
  return true;
}

// Decodes the PNG row by row into the scaler made for its size by fit, and `row` is the room for
// one row. An interlaced PNG, whose rows come in several passes, is decoded whole into `whole`
// first. `scaler` is made here, so that its memory is its caller's to free.
bool read_png_fitted(png_structp png, png_infop info, PngSource* source, const PictureLimit& limit, const FitSize& fit,
                     std::unique_ptr<RowScaler>* scaler, std::vector<uint32_t>* row, PixmapData* whole,
                     std::vector<png_bytep>* rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  if (!read_png_header(png, info, source, limit)) return false;
  const int width = int(png_get_image_width(png, info));
  const int height = int(png_get_image_height(png, info));
  int fitted_width = width, fitted_height = height;
  fit(width, height, fitted_width, fitted_height);
  *scaler = std::make_unique<RowScaler>(width, height, fitted_width, fitted_height);
  if (!(*scaler)->Ready()) return false;
  if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
    whole->width = width;
    whole->height = height;
    whole->pixels.resize(size_t(width) * height);
    rows->resize(height);
    for (int y = 0; y < height; ++y) (*rows)[y] = reinterpret_cast<png_bytep>(&whole->pixels[size_t(y) * width]);
    if (source->keep_going) png_set_read_status_fn(png, on_png_row);
    png_read_image(png, rows->data());
    for (int y = 0; y < height; ++y) (*scaler)->AddRow(&whole->pixels[size_t(y) * width]);
    return true;
  }
  row->resize(width);
  for (int y = 0; y < height; ++y) {
    if (y % kRowsBetweenLooks == 0 && !keeps_going(*source)) return false;
    png_read_row(png, reinterpret_cast<png_bytep>(row->data()), nullptr);
    (*scaler)->AddRow(row->data());
  }
  return true;
}

bool has_png_signature(FILE* file) {
  png_byte signature[kSignatureBytes];
  return std::fread(signature, 1, kSignatureBytes, file) == kSignatureBytes &&
         png_sig_cmp(signature, 0, kSignatureBytes) == 0;
}

// Decodes a PNG from `file`, positioned at its start; keep_going, when given, is asked as it goes.
// With fit, the picture comes scaled to the size fit gives for it.
Pixmap decode_png(FILE* file, const PictureLimit& limit, const KeepGoing* keep_going = nullptr,
                  const FitSize* fit = nullptr) {
  if (!has_png_signature(file)) return nullptr;
  try {
    PngReader reader;
    if (!reader.info) return nullptr;
    PngSource source;
    source.file = file;
    source.keep_going = keep_going;
    source.length = file_length(file);
    source.read = kSignatureBytes;
    auto pixmap = std::make_shared<PixmapData>();
    std::vector<png_bytep> rows;
    if (!fit) return read_png(reader.png, reader.info, &source, limit, pixmap.get(), &rows) ? pixmap : nullptr;
    std::unique_ptr<RowScaler> scaler;
    std::vector<uint32_t> row;
    if (!read_png_fitted(reader.png, reader.info, &source, limit, *fit, &scaler, &row, pixmap.get(), &rows)) {
      return nullptr;
    }
    return scaler->Result();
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

// Whether the four bytes can name a chunk: every one a letter, as the format has it.
bool chunk_name(const unsigned char* type) {
  for (int i = 0; i < 4; ++i) {
    if (!std::isalpha(type[i])) return false;
  }
  return true;
}

// Whether the PNG in `file`, positioned at its start, runs chunk by chunk to its end chunk within
// the file: a file cut short has none, and a file that goes on with something else than chunks (a
// run of zeros) is not walked through to its end. keep_going, when given, is asked every 1024
// chunks.
bool png_whole(FILE* file, const KeepGoing& keep_going) {
  const int64_t length = file_length(file);
  if (!has_png_signature(file)) return false;
  int64_t at = kSignatureBytes;
  for (long chunks = 1;; ++chunks) {
    unsigned char head[8];
    if (fseeko(file, off_t(at), SEEK_SET) != 0 || std::fread(head, 1, sizeof head, file) != sizeof head) return false;
    const png_uint_32 data = png_get_uint_32(head);
    if (data > 0x7FFFFFFFu || !chunk_name(head + 4)) return false;
    if (std::memcmp(head + 4, "IEND", 4) == 0) return true;
    at += 8 + int64_t(data) + 4;  // length and type, the data, the check sum
    if (at > length) return false;
    if (chunks % kChunksBetweenLooks == 0 && keep_going && !keep_going(double(at) / double(length))) return false;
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

// What SDL reads a BMP through: the open file, with keep_going asked every megabyte read.
struct BmpSource {
  FILE* file = nullptr;
  const KeepGoing* keep_going = nullptr;
  int64_t length = 0;
  int64_t read = 0;
  int64_t read_at_last_look = 0;
};

size_t SDLCALL read_bmp_bytes(SDL_RWops* stream, void* data, size_t size, size_t count) {
  auto* source = static_cast<BmpSource*>(stream->hidden.unknown.data1);
  if (source->keep_going && *source->keep_going && source->read - source->read_at_last_look >= kBytesBetweenLooks) {
    source->read_at_last_look = source->read;
    if (!(*source->keep_going)(std::min(1.0, double(source->read) / double(std::max<int64_t>(source->length, 1))))) {
      SDL_SetError("stopped");
      return 0;
    }
  }
  const size_t got = std::fread(data, size, count, source->file);
  source->read += int64_t(got * size);
  return got;
}

Sint64 SDLCALL seek_bmp(SDL_RWops* stream, Sint64 offset, int whence) {
  auto* source = static_cast<BmpSource*>(stream->hidden.unknown.data1);
  const int from = whence == RW_SEEK_SET ? SEEK_SET : whence == RW_SEEK_CUR ? SEEK_CUR : SEEK_END;
  if (fseeko(source->file, off_t(offset), from) != 0) return SDL_SetError("cannot seek");
  return Sint64(ftello(source->file));
}

Sint64 SDLCALL bmp_length(SDL_RWops* stream) { return static_cast<BmpSource*>(stream->hidden.unknown.data1)->length; }

size_t SDLCALL write_nothing(SDL_RWops*, const void*, size_t, size_t) { return 0; }

int SDLCALL close_bmp(SDL_RWops* stream) {
  SDL_FreeRW(stream);  // the file is its caller's to close
  return 0;
}

// SDL reads every kind of BMP, from the same open file once its header has been checked; nullptr
// when it cannot, the picture is beyond the limit, or keep_going said to stop.
SDL_Surface* read_bmp(FILE* file, const PictureLimit& limit, const KeepGoing* keep_going) {
  int64_t width = 0, height = 0;
  if (!bmp_size(file, width, height) || !PictureFits(width, height, limit)) return nullptr;
  std::rewind(file);
  BmpSource source;
  source.file = file;
  source.keep_going = keep_going;
  source.length = file_length(file);
  SDL_RWops* stream = SDL_AllocRW();
  if (!stream) return nullptr;
  stream->type = SDL_RWOPS_UNKNOWN;
  stream->size = bmp_length;
  stream->seek = seek_bmp;
  stream->read = read_bmp_bytes;
  stream->write = write_nothing;
  stream->close = close_bmp;
  stream->hidden.unknown.data1 = &source;
  return SDL_LoadBMP_RW(stream, 1);
}

// The BMP whole, its pixels converted to 0xAARRGGBB words.
Pixmap load_bmp(FILE* file, const PictureLimit& limit, const KeepGoing* keep_going = nullptr) {
  SDL_Surface* raw = read_bmp(file, limit, keep_going);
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

// Converts the BMP's rows a band at a time into the scaler; false when keep_going said to stop or
// SDL could not convert them.
bool scale_bmp(SDL_Surface* raw, SDL_Surface* band, RowScaler& scaler, const KeepGoing& keep_going) {
  SDL_SetSurfaceBlendMode(raw, SDL_BLENDMODE_NONE);  // the pixels copied as they are, alpha too
  for (int top = 0; top < raw->h; top += band->h) {
    if (keep_going && !keep_going(double(top) / raw->h)) return false;
    SDL_Rect from = {0, top, raw->w, std::min(band->h, raw->h - top)};
    SDL_Rect to = {0, 0, from.w, from.h};
    if (SDL_BlitSurface(raw, &from, band, &to) != 0 || SDL_LockSurface(band) != 0) return false;
    for (int y = 0; y < from.h; ++y) {
      scaler.AddRow(
          reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(band->pixels) + size_t(y) * band->pitch));
    }
    SDL_UnlockSurface(band);
  }
  return true;
}

// The BMP scaled to the size fit gives for it, converted a band of rows at a time, so that only
// the file's own pixels lie in memory whole.
Pixmap load_bmp_fitted(FILE* file, const PictureLimit& limit, const FitSize& fit, const KeepGoing& keep_going) {
  SDL_Surface* raw = read_bmp(file, limit, &keep_going);
  if (!raw) return nullptr;
  int width = raw->w, height = raw->h;
  fit(raw->w, raw->h, width, height);
  Pixmap scaled;
  try {
    RowScaler scaler(raw->w, raw->h, width, height);
    SDL_Surface* band = SDL_CreateRGBSurfaceWithFormat(0, raw->w, int(kRowsBetweenLooks), 32, SDL_PIXELFORMAT_ARGB8888);
    if (band && scaler.Ready() && scale_bmp(raw, band, scaler, keep_going)) scaled = scaler.Result();
    SDL_FreeSurface(band);
  } catch (const std::bad_alloc&) {
    scaled = nullptr;
  }
  SDL_FreeSurface(raw);
  return scaled;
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

Pixmap LoadPixmap(const std::string& path, const PictureLimit& limit, const KeepGoing& keep_going) {
  File file(OpenPlainFile(path));
  if (!file) return nullptr;
  const KeepGoing* asked = keep_going ? &keep_going : nullptr;
  return starts_as_bmp(file.get()) ? load_bmp(file.get(), limit, asked) : decode_png(file.get(), limit, asked);
}

Pixmap LoadPixmapFitted(const std::string& path, const PictureLimit& limit, const FitSize& fit,
                        const KeepGoing& keep_going) {
  File file(OpenPlainFile(path));
  if (!file) return nullptr;
  if (starts_as_bmp(file.get())) return load_bmp_fitted(file.get(), limit, fit, keep_going);
  return decode_png(file.get(), limit, keep_going ? &keep_going : nullptr, &fit);
}

bool PictureWhole(const std::string& path, const KeepGoing& keep_going) {
  File file(OpenPlainFile(path));
  if (!file) return false;
  return starts_as_bmp(file.get()) ? bmp_whole(file.get()) : png_whole(file.get(), keep_going);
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
