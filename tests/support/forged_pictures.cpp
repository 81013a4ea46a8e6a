/*
 * Builds minimal picture files whose header gives chosen dimensions: a PNG signature with one IHDR
 * chunk carrying a matching CRC, a BMP with a chosen info-header size and four pixel bytes, and a
 * real JPEG with its frame size rewritten. jpeg_headers cuts a JPEG just after its scan header.
 */
#include "forged_pictures.h"

namespace fixture {

namespace {

uint32_t crc32(const std::string& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    // Reflected CRC-32, one bit at a time; 0u - (crc & 1) is all ones when the low bit is set, so
    // the polynomial is applied only then.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::string big_endian(uint32_t v, int bytes) {
  std::string out;
  for (int i = bytes - 1; i >= 0; --i) out += char(v >> (8 * i) & 255);
  return out;
}

std::string little_endian(uint32_t v, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += char(v >> (8 * i) & 255);
  return out;
}

}  // namespace

std::string forged_png(uint32_t width, uint32_t height) {
  // The 13 data bytes are width, height, bit depth 8, colour type 6 and three zero bytes. The
  // length counts only the data, while the CRC covers the type and the data.
  const std::string ihdr = "IHDR" + big_endian(width, 4) + big_endian(height, 4) + std::string("\x08\x06\0\0\0", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + big_endian(13, 4) + ihdr + big_endian(crc32(ihdr), 4);
}

std::string forged_bmp(uint32_t info_size, int32_t width, int32_t height) {
  std::string info = little_endian(info_size, 4);
  // A 12-byte info header holds 16-bit width and height. Larger ones hold 32-bit values and are
  // padded with zeros to info_size.
  if (info_size == 12) {
    info += little_endian(uint32_t(width), 2) + little_endian(uint32_t(height), 2) + little_endian(1, 2) +
            little_endian(24, 2);
  } else {
    info += little_endian(uint32_t(width), 4) + little_endian(uint32_t(height), 4) + little_endian(1, 2) +
            little_endian(24, 2);
    info.resize(info_size, '\0');  // no compression, no palette
  }
  // The pixels start after the 14-byte file header and the info header; the file size is that
  // offset plus the 4 pixel bytes.
  const uint32_t offset = 14 + info_size;
  const std::string pixels(4, '\x7f');
  return "BM" + little_endian(offset + 4, 4) + little_endian(0, 4) + little_endian(offset, 4) + info + pixels;
}

std::string forged_jpeg(std::string jpeg, uint16_t width, uint16_t height) {
  const size_t frame = jpeg.find("\xFF\xC0");
  if (frame == std::string::npos || frame + 9 > jpeg.size()) return "";
  // In the frame segment, after the marker (2 bytes), the length (2) and the precision (1), height
  // and then width follow as 16-bit big-endian values.
  jpeg.replace(frame + 5, 4, big_endian(height, 2) + big_endian(width, 2));
  return jpeg;
}

std::string jpeg_headers(const std::string& jpeg) {
  const size_t scan = jpeg.find("\xFF\xDA");
  if (scan == std::string::npos || scan + 4 > jpeg.size()) return "";
  // The scan header's length follows its marker and counts its own two bytes, so the cut ends
  // right after the header.
  const size_t length = size_t(uint8_t(jpeg[scan + 2])) << 8 | uint8_t(jpeg[scan + 3]);
  return jpeg.substr(0, scan + 2 + length);
}

}  // namespace fixture
