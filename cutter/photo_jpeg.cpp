// Decoding JPEG photographs with libjpeg.
// jpeglib.h needs size_t and FILE declared before it.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "cutter/photo.h"

namespace cut {

namespace {

// libjpeg reports a fatal error by calling error_exit; we jump back to the decoder instead of
// letting it end the program.
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf back;
  char message[JMSG_LENGTH_MAX];
};

void on_jpeg_error(j_common_ptr info) {
  JpegError* err = reinterpret_cast<JpegError*>(info->err);
  (*info->err->format_message)(info, err->message);
  std::longjmp(err->back, 1);
}

// Warnings are not printed. libjpeg decodes a file whose data ends early (at the end of the file
// or at a marker, such as the end of image, before the picture is complete) by filling the rest
// with grey; such a photograph would make a puzzle with a grey hole, so the decode stops there
// and the file is refused. A small file whose header claims a large picture so costs no more
// than the data it holds.
void on_jpeg_warning(j_common_ptr info, int level) {
  const int code = info->err->msg_code;
  if (level >= 0 || (code != JWRN_JPEG_EOF && code != JWRN_HIT_MARKER)) return;
  JpegError* err = reinterpret_cast<JpegError*>(info->err);
  std::strncpy(err->message, "the file ends before the picture does", JMSG_LENGTH_MAX);
  std::longjmp(err->back, 1);
}

// Decodes into rgb (3 bytes a pixel). width and height are the header's, which is checked
// against kPhotoLimit before libjpeg reserves anything for the picture; too_large tells that it
// was beyond. Only trivially destructible objects live in this frame, so the jump back from
// libjpeg skips no destructor.
bool decode(std::FILE* file, std::vector<unsigned char>& rgb, int64_t& width, int64_t& height, bool& too_large,
            char* message) {
  jpeg_decompress_struct info;
  JpegError err;
  info.err = jpeg_std_error(&err.manager);
  err.manager.error_exit = on_jpeg_error;
  err.manager.emit_message = on_jpeg_warning;
  if (setjmp(err.back)) {
    std::strncpy(message, err.message, JMSG_LENGTH_MAX);
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  jpeg_read_header(&info, TRUE);
  width = info.image_width;
  height = info.image_height;
  too_large = !kit::PictureFits(width, height, kPhotoLimit);
  if (too_large) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  if (info.output_components != 3 || info.output_width != width || info.output_height != height) {
    std::strncpy(message, "unsupported colour format", JMSG_LENGTH_MAX);
    jpeg_destroy_decompress(&info);
    return false;
  }
  try {
    rgb.resize(size_t(width) * height * 3);
  } catch (const std::bad_alloc&) {
    std::strncpy(message, "not enough memory", JMSG_LENGTH_MAX);
    jpeg_destroy_decompress(&info);
    return false;
  }
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = &rgb[size_t(info.output_scanline) * width * 3];
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

kit::Pixmap load_jpeg(const std::string& path, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    error = "cannot open " + path;
    return nullptr;
  }
  std::vector<unsigned char> rgb;
  int64_t width = 0, height = 0;
  bool too_large = false;
  char message[JMSG_LENGTH_MAX] = {0};
  bool ok = decode(file, rgb, width, height, too_large, message);
  std::fclose(file);
  if (too_large) {
    error = size_problem(path, width, height);
    return nullptr;
  }
  if (!ok) {
    error = "cannot decode the JPEG " + path + ": " + message;
    return nullptr;
  }
  kit::Pixmap pixmap = kit::CreatePixmap(int(width), int(height));
  if (!pixmap) {
    error = "not enough memory for the photograph " + path;
    return nullptr;
  }
  for (size_t i = 0; i < pixmap->pixels.size(); i++) {
    const unsigned char* p = &rgb[i * 3];
    pixmap->pixels[i] = 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }
  return pixmap;
}

}  // namespace cut
