/*
 * Encodes a Stereo sound as an Ogg Vorbis file with libvorbis and libogg. write_ogg sets the
 * Encoder up for VBR and writes the three header packets, flushing them onto pages of their own.
 * It then feeds the samples in chunks, and after each chunk drain turns ready blocks into packets
 * and full pages. An empty write marks the end of the stream, and a final flush writes the last
 * partial page. Encoder's destructor releases the library state on every return path, including
 * the early ones.
 */
#include "ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>

namespace synth {

namespace {

constexpr int kSerial = 0x4b6f7672;  // fixed, so that the file is the same on every build
constexpr size_t kChunk = 1024;      // frames handed to the encoder at a time, not a screen size

// The encoder's state, released in reverse order of creation.
struct Encoder {
  vorbis_info info;
  vorbis_comment comment;
  vorbis_dsp_state dsp;
  vorbis_block block;
  ogg_stream_state stream;
  // This flag guards the dsp and block clears. Those calls are only valid after
  // vorbis_analysis_init and vorbis_block_init have run, and an early return can come before that.
  bool dsp_ready = false;

  Encoder() {
    vorbis_info_init(&info);
    vorbis_comment_init(&comment);
    ogg_stream_init(&stream, kSerial);
  }
  ~Encoder() {
    ogg_stream_clear(&stream);
    if (dsp_ready) {
      vorbis_block_clear(&block);
      vorbis_dsp_clear(&dsp);
    }
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
  }
};

void write_page(std::ofstream& file, const ogg_page& page) {
  file.write(reinterpret_cast<const char*>(page.header), page.header_len);
  file.write(reinterpret_cast<const char*>(page.body), page.body_len);
}

bool write_headers(Encoder& enc, std::ofstream& file) {
  ogg_packet id;
  ogg_packet comments;
  ogg_packet books;
  // headerout builds the identification, comment and codebook packets. Flushing here puts them on
  // pages before any audio page.
  if (vorbis_analysis_headerout(&enc.dsp, &enc.comment, &id, &comments, &books) != 0) return false;
  ogg_stream_packetin(&enc.stream, &id);
  ogg_stream_packetin(&enc.stream, &comments);
  ogg_stream_packetin(&enc.stream, &books);
  ogg_page page;
  while (ogg_stream_flush(&enc.stream, &page) != 0) write_page(file, page);
  return true;
}

// Takes every block the encoder has ready and writes the pages that fill up.
void drain(Encoder& enc, std::ofstream& file) {
  // blockout yields 1 while a block is ready. With bitrate management, packets come out only
  // through flushpacket. pageout returns full pages only, so the remainder waits for the final
  // flush.
  while (vorbis_analysis_blockout(&enc.dsp, &enc.block) == 1) {
    vorbis_analysis(&enc.block, nullptr);
    vorbis_bitrate_addblock(&enc.block);
    ogg_packet packet;
    while (vorbis_bitrate_flushpacket(&enc.dsp, &packet) == 1) {
      ogg_stream_packetin(&enc.stream, &packet);
      ogg_page page;
      while (ogg_stream_pageout(&enc.stream, &page) != 0) write_page(file, page);
    }
  }
}

}  // namespace

bool write_ogg(const std::string& path, const Stereo& sound, float quality) {
  Encoder enc;
  if (vorbis_encode_init_vbr(&enc.info, 2, kRate, quality) != 0) return false;
  vorbis_comment_add_tag(&enc.comment, "TITLE", "Kovrune");
  if (vorbis_analysis_init(&enc.dsp, &enc.info) != 0) return false;
  vorbis_block_init(&enc.dsp, &enc.block);
  enc.dsp_ready = true;

  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file || !write_headers(enc, file)) return false;
  // Reading from the shorter channel keeps the copies inside both vectors.
  const size_t frames = std::min(sound.left.size(), sound.right.size());
  for (size_t pos = 0; pos < frames; pos += kChunk) {
    // For example, 2500 frames go in as chunks of 1024, 1024 and 452.
    const size_t n = std::min(kChunk, frames - pos);
    // buffer[0] and buffer[1] are the left and right arrays, matching the two channels passed to
    // vorbis_encode_init_vbr.
    float** buffer = vorbis_analysis_buffer(&enc.dsp, static_cast<int>(n));
    std::copy_n(sound.left.begin() + static_cast<std::ptrdiff_t>(pos), n, buffer[0]);
    std::copy_n(sound.right.begin() + static_cast<std::ptrdiff_t>(pos), n, buffer[1]);
    vorbis_analysis_wrote(&enc.dsp, static_cast<int>(n));
    drain(enc, file);
  }
  vorbis_analysis_wrote(&enc.dsp, 0);  // end of stream
  drain(enc, file);
  ogg_page page;
  while (ogg_stream_flush(&enc.stream, &page) != 0) write_page(file, page);
  // Closing flushes the file, so the check that follows covers every write.
  file.close();
  return static_cast<bool>(file);
}

}  // namespace synth
