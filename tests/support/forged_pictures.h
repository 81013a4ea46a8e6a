// Picture files with forged headers: the header claims a size and no pixels follow, as a damaged
// or hostile file would. A reader that trusted the header would reserve memory for the whole
// picture before finding the pixels missing.
#pragma once

#include <cstdint>
#include <string>

namespace fixture {

// A PNG signature and IHDR chunk (8-bit RGBA, correct checksum) and nothing after it.
std::string forged_png(uint32_t width, uint32_t height);
// A BMP file header and an info header of info_size bytes: 12 is the OS/2 core header, whose
// width and height are 16-bit; 40 and more, the Windows headers, 32-bit (a negative height is a
// top-down picture). 24 bits a pixel, and four bytes of pixels.
std::string forged_bmp(uint32_t info_size, int32_t width, int32_t height);
// The bytes of a real JPEG with the size in its first frame header replaced; "" when the file
// has no baseline frame header.
std::string forged_jpeg(std::string jpeg, uint16_t width, uint16_t height);
// The bytes of a real JPEG up to the end of its first scan's header, where its picture's data
// would begin; "" when it has no scan.
std::string jpeg_headers(const std::string& jpeg);

}  // namespace fixture
