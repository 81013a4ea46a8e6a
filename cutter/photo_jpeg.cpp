// Decoding JPEG photographs with libjpeg, shrunk while they are decoded.
// jpeglib.h needs size_t and FILE declared before it.
#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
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

// Bytes libjpeg is handed at a time, and between two looks at whether to go on.
constexpr size_t kReadBlock = size_t{64} << 10;

// The source libjpeg reads the photograph from: the open file, a block at a time, asking progress
// before every block with the share of the file read so far, and never reading past bound: until
// the header is read, the room a photograph's header and what comes with it may take; then what
// the header's picture can need. Trivially destructible, as everything in the decoder's frame.
struct JpegSource {
  jpeg_source_mgr manager;  // first: libjpeg's pointer to it is a pointer to the whole
  std::FILE* file = nullptr;
  JOCTET* block = nullptr;  // kReadBlock bytes, its caller's
  const Progress* progress = nullptr;
  std::string* stopped = nullptr;  // why progress asked to stop, once it has
  int64_t length = 0;              // of the file
  int64_t read = 0;
  int64_t bound = 0;
  bool header_read = false;
  bool past_bound = false;  // no header within the bound
};

JpegSource* source_of(j_decompress_ptr info) { return reinterpret_cast<JpegSource*>(info->src); }

void start_reading(j_decompress_ptr) {}
void end_reading(j_decompress_ptr) {}

// Whether progress asks the decode to stop, told with the share of the file read so far; it then
// jumps back out of libjpeg as an error does.
void look_at_progress(j_decompress_ptr info) {
  JpegSource* source = source_of(info);
  const double done = source->length > 0 ? double(source->read) / double(source->length) : 0.0;
  if (stop_requested(*source->progress, std::min(done, 1.0), *source->stopped)) ERREXIT(info, JERR_INPUT_EOF);
}

// libjpeg's progress hook, called before every row of blocks it takes in and every row it gives
// out: a progressive JPEG's scans, each over the whole picture, are all read inside
// jpeg_start_decompress, and a block of the file may hold a scan's worth of them.
void on_jpeg_progress(j_common_ptr info) { look_at_progress(reinterpret_cast<j_decompress_ptr>(info)); }

// The next block. At the end of the file (or of what may be read) a made-up end-of-image marker
// follows a warning that the data ended early, which the warning handler takes as the file cut
// short, as libjpeg's own file source does.
boolean fill_block(j_decompress_ptr info) {
  JpegSource* source = source_of(info);
  look_at_progress(info);
  if (source->read >= source->bound && !source->header_read) {
    source->past_bound = true;
    ERREXIT(info, JERR_INPUT_EOF);
  }
  const int64_t room = std::max<int64_t>(0, source->bound - source->read);
  size_t got = std::fread(source->block, 1, size_t(std::min<int64_t>(room, int64_t(kReadBlock))), source->file);
  source->read += int64_t(got);
  if (got == 0) {
    WARNMS(info, JWRN_JPEG_EOF);
    source->block[0] = 0xFF;
    source->block[1] = JPEG_EOI;
    got = 2;
  }
  source->manager.next_input_byte = source->block;
  source->manager.bytes_in_buffer = got;
  return TRUE;
}

void skip_bytes(j_decompress_ptr info, long count) {
  jpeg_source_mgr* manager = info->src;
  while (count > long(manager->bytes_in_buffer)) {
    count -= long(manager->bytes_in_buffer);
    fill_block(info);
  }
  if (count <= 0) return;
  manager->next_input_byte += count;
  manager->bytes_in_buffer -= size_t(count);
}

void read_through(j_decompress_ptr info, JpegSource& source) {
  source.manager.init_source = start_reading;
  source.manager.fill_input_buffer = fill_block;
  source.manager.skip_input_data = skip_bytes;
  source.manager.resync_to_restart = jpeg_resync_to_restart;
  source.manager.term_source = end_reading;
  source.manager.next_input_byte = nullptr;
  source.manager.bytes_in_buffer = 0;
  info->src = &source.manager;
}

// How a decode ended.
enum class Decoded { kWhole, kFailed, kTooLarge, kTooLong, kNoHeader, kStopped };

// What a decode is asked for and what it gives.
struct JpegDecode {
  int most_shrink = 1;  // 1, 2, 4 or 8
  bool keep = true;     // false: every row is decoded and dropped, to learn that the data are whole
  int64_t width = 0;    // the header's size
  int64_t height = 0;
  int out_width = 0;  // the size decoded
  int out_height = 0;
  int64_t length = 0;              // of the file
  std::vector<unsigned char> rgb;  // 3 bytes a pixel: every row when kept, else room for one
  std::vector<JOCTET> block = std::vector<JOCTET>(kReadBlock);  // what the source reads into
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

// Decodes as `job` asks. The header's size is checked against kPhotoLimit, and the file's length
// against what that picture can need, before libjpeg reserves anything for the picture or reads
// on. Only trivially destructible objects live in this frame (what it fills lives in its
// caller's), so the jump back from libjpeg skips no destructor.
Decoded decode(std::FILE* file, JpegDecode& job, const Progress& progress, std::string& stopped, char* message) {
  jpeg_decompress_struct info;
  JpegError err;
  JpegSource source;
  jpeg_progress_mgr monitor = {};
  monitor.progress_monitor = on_jpeg_progress;
  source.file = file;
  source.block = job.block.data();
  source.progress = &progress;
  source.stopped = &stopped;
  source.length = job.length;
  source.bound = kRoomBesidesPixels;
  info.err = jpeg_std_error(&err.manager);
  err.manager.error_exit = on_jpeg_error;
  err.manager.emit_message = on_jpeg_warning;
  if (setjmp(err.back)) {
    std::strncpy(message, err.message, JMSG_LENGTH_MAX);
    jpeg_destroy_decompress(&info);
    if (!stopped.empty()) return Decoded::kStopped;
    return source.past_bound ? Decoded::kNoHeader : Decoded::kFailed;
  }
  jpeg_create_decompress(&info);
  read_through(&info, source);
  info.progress = &monitor;
  jpeg_read_header(&info, TRUE);
  job.width = info.image_width;
  job.height = info.image_height;
  if (!kit::PictureFits(job.width, job.height, kPhotoLimit)) {
    jpeg_destroy_decompress(&info);
    return Decoded::kTooLarge;
  }
  if (job.length > most_photo_bytes(job.width, job.height)) {
    jpeg_destroy_decompress(&info);
    return Decoded::kTooLong;
  }
  source.header_read = true;
  source.bound = most_photo_bytes(job.width, job.height);
  const int shrink = job.keep ? shrink_for(job.width, job.height, job.most_shrink) : job.most_shrink;
  info.out_color_space = JCS_RGB;
  info.scale_num = 1;
  info.scale_denom = unsigned(shrink);
  jpeg_start_decompress(&info);  // a progressive JPEG's every scan is read here, the source looking on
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
  while (info.output_scanline < info.output_height) {  // the progress hook looks before every row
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
    case Decoded::kTooLong:
      return length_problem(path, job.width, job.height, job.length);
    case Decoded::kNoHeader:
      return "the file " + path + " holds no JPEG picture header in its first " +
             std::to_string(kRoomBesidesPixels >> 20) + " MB";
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
  job.length = file_length(file);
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
  job.length = file_length(file);
  std::string stopped;
  char message[JMSG_LENGTH_MAX] = {0};
  const Decoded result = decode(file, job, progress, stopped, message);
  return problem_of(result, job, path, stopped, message);
}

}  // namespace cut
