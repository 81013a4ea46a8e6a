// Writing the pictures: PNG through the kit, and 24-bit uncompressed BMP for the pointer, the
// probe and the swatch.
#pragma once

#include <string>

#include "kit/kit.h"

namespace paint {

// Each says on stderr which file could not be written, and returns false.
bool save_png(const kit::Pixmap& pixmap, const std::string& path);
bool save_bmp(const kit::Pixmap& pixmap, const std::string& path);  // alpha is dropped
// A lettered picture (nullptr when the lettering failed) saved as images + file.
bool save_lettered(const kit::Pixmap& picture, const std::string& images, const std::string& file);

}  // namespace paint
