/*
 * Builds a whole mono 16-bit PCM WAV image in memory (a 44-byte header, then one little-endian
 * sample per float) and writes it to the path in one call.
 */
#include "wav_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "tools/little_endian.h"

namespace synth {

using tools::put16;
using tools::put32;

bool write_wav(const std::string& path, const std::vector<float>& samples, int rate) {
  // Two bytes per sample, so 1000 samples give 2000 data bytes and a RIFF size of 2036.
  const auto data_bytes = static_cast<uint32_t>(samples.size() * 2);
  std::string out;
  out += "RIFF";
  put32(out, 36 + data_bytes);
  out += "WAVEfmt ";
  put32(out, 16);  // size of the format chunk
  put16(out, 1);   // PCM
  put16(out, 1);   // one channel
  put32(out, static_cast<uint32_t>(rate));
  put32(out, static_cast<uint32_t>(rate) * 2);  // bytes a second
  put16(out, 2);                                // bytes a frame
  put16(out, 16);                               // bits a sample
  out += "data";
  put32(out, data_bytes);
  for (float s : samples) {
    // For example, 0.5 becomes 16384 and -1 becomes -32767, so -32768 never occurs.
    const auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    put16(out, static_cast<uint16_t>(v));
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  file.close();
  // The stream state after close reflects failures in open, write or close.
  return static_cast<bool>(file);
}

}  // namespace synth
