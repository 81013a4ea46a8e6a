// Little-endian numbers appended to a byte string, for the headers of the BMP and WAV files the
// tools write.
#pragma once

#include <cstdint>
#include <string>

namespace tools {

inline void put16(std::string& out, uint32_t v) {
  out.push_back(char(v & 0xff));
  out.push_back(char((v >> 8) & 0xff));
}

inline void put32(std::string& out, uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

}  // namespace tools
