// Decoding JPEG photographs with libjpeg, shrunk while they are decoded.
// jpeglib.h needs size_t and FILE declared before it.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

#include "cutter/photo.h"
#include "cutter/puzzle_folder.h"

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

// How a decode ended.
enum class Decoded { kWhole, kFailed, kTooLarge, kStopped };

// What a decode is asked for and what it gives.
struct JpegDecode {
  int most_shrink = 1;  // 1, 2, 4 or 8
  bool keep = true;     // false: every row is decoded and dropped, to learn that the data are whole
  int64_t width = 0;    // the header's size
  int64_t height = 0;
  int out_width = 0;  // the size decoded
  int out_height = 0;
  std::vector<unsigned char> rgb;  // 3 bytes a pixel: every row when kept, else room for one
};

// The most the decoder shrinks the picture: at most most_shrink, and only while the picture
// still covers its fitted size, so that nothing of the table's picture is lost.
int shrink_for(int64_t width, int64_t height, int most_shrink) {
  int fitted_width = 0, fitted_height = 0;
  fitted_size(width, height, fitted_width, fitted_height);
  int shrink = 1;
  for (int d = 2; d <= most_shrink; d *= 2) {
    if ((width + d - 1) / d < fitted_width || (height + d - 1) / d < fitted_height) break;
    shrink = d;
  }
  return shrink;
}

// Rows decoded between two looks at whether to stop: about 64 rows of the photograph.
int rows_between_looks(int shrink) { return 64 / shrink; }

// Decodes as `job` asks. The header's size is checked against kPhotoLimit before libjpeg reserves
// anything for the picture. Only trivially destructible objects live in this frame (what it
// fills lives in its caller's), so the jump back from libjpeg skips no destructor.
Decoded decode(std::FILE* file, JpegDecode& job, const Progress& progress, std::string& stopped, char* message) {
  jpeg_decompress_struct info;
  JpegError err;
  info.err = jpeg_std_error(&err.manager);
  err.manager.error_exit = on_jpeg_error;
  err.manager.emit_message = on_jpeg_warning;
  if (setjmp(err.back)) {
    std::strncpy(message, err.message, JMSG_LENGTH_MAX);
    jpeg_destroy_decompress(&info);
    return Decoded::kFailed;
  }
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  jpeg_read_header(&info, TRUE);
  job.width = info.image_width;
  job.height = info.image_height;
  if (!kit::PictureFits(job.width, job.height, kPhotoLimit)) {
    jpeg_destroy_decompress(&info);
    return Decoded::kTooLarge;
  }
  const int shrink = job.keep ? shrink_for(job.width, job.height, job.most_shrink) : job.most_shrink;
  info.out_color_space = JCS_RGB;
  info.scale_num = 1;
  info.scale_denom = unsigned(shrink);
  jpeg_start_decompress(&info);
  job.out_width = int(info.output_width);
  job.out_height = int(info.output_height);
  if (info.output_components != 3 || job.out_width < 1 || job.out_height < 1) {
    std::strncpy(message, "unsupported colour format", JMSG_LENGTH_MAX);
    jpeg_destroy_decompress(&info);
    return Decoded::kFailed;
  }
  const size_t row_bytes = size_t(job.out_width) * 3;
  try {
    job.rgb.resize(row_bytes * (job.keep ? size_t(job.out_height) : 1));
  } catch (const std::bad_alloc&) {
    std::strncpy(message, "not enough memory", JMSG_LENGTH_MAX);
    jpeg_destroy_decompress(&info);
    return Decoded::kFailed;
  }
  const unsigned look_every = unsigned(rows_between_looks(shrink));
  while (info.output_scanline < info.output_height) {
    if (info.output_scanline % look_every == 0 && stop_requested(progress, stopped)) {
      jpeg_destroy_decompress(&info);
      return Decoded::kStopped;
    }
    JSAMPROW row = &job.rgb[job.keep ? size_t(info.output_scanline) * row_bytes : 0];
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return Decoded::kWhole;
}

// Why the decode gave no picture; "" when it did.
std::string problem_of(Decoded result, const JpegDecode& job, const std::string& path, const std::string& stopped,
                       const char* message) {
  switch (result) {
    case Decoded::kWhole:
      return "";
    case Decoded::kTooLarge:
      return size_problem(path, job.width, job.height);
    case Decoded::kStopped:
      return stopped;
    case Decoded::kFailed:
      break;
  }
  return "cannot decode the JPEG " + path + ": " + message;
}

}  // namespace

kit::Pixmap load_jpeg(std::FILE* file, const std::string& path, std::string& error, int most_shrink,
                      const Progress& progress) {
  JpegDecode job;
  job.most_shrink = most_shrink;
  std::string stopped;
  char message[JMSG_LENGTH_MAX] = {0};
  const Decoded result = decode(file, job, progress, stopped, message);
  error = problem_of(result, job, path, stopped, message);
  if (!error.empty()) return nullptr;
  kit::Pixmap pixmap = kit::CreatePixmap(job.out_width, job.out_height);
  if (!pixmap) {
    error = "not enough memory for the photograph " + path;
    return nullptr;
  }
  for (size_t i = 0; i < pixmap->pixels.size(); i++) {
    const unsigned char* p = &job.rgb[i * 3];
    pixmap->pixels[i] = 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }
  return pixmap;
}

std::string jpeg_problem(std::FILE* file, const std::string& path, const Progress& progress) {
  JpegDecode job;
  job.most_shrink = 8;
  job.keep = false;
  std::string stopped;
  char message[JMSG_LENGTH_MAX] = {0};
  const Decoded result = decode(file, job, progress, stopped, message);
  return problem_of(result, job, path, stopped, message);
}

}  // namespace cut
