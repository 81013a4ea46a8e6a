// Writes 24-bit uncompressed BMP files (the pointer, the probe and the swatch are BMPs).
#pragma once

#include <string>

#include "kit/kit.h"

namespace paint {

// Alpha is dropped. False when the file could not be written whole.
bool save_bmp(const kit::Pixmap& pixmap, const std::string& path);

}  // namespace paint
