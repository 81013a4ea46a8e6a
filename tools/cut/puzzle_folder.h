// Writing a cut puzzle in the game's folder format, whole or not at all.
#pragma once

#include <string>

#include "kit/kit.h"
#include "model/puzzle_format.h"
#include "tools/cut/labels.h"
#include "tools/cut/photo.h"

namespace cut {

// pieces.txt (rows, columns, the grid cell's width and height, then home x and y of every piece
// and the table colour), 1.png ... N.png (each piece on pure black, cropped to its pixels plus a
// black border of one pixel) and tn.png, into the existing folder dir. picture is already lifted
// off pure black.
bool write_puzzle(const std::string& dir, const kit::Pixmap& picture, const Grid& grid,
                  const LabelMap& labels, Rgb background, std::string& error);

// The output folder is made under a temporary name beside out and renamed into place at the end,
// so a failed cut leaves nothing half-made.
// Checks that out may be written (missing, an empty folder, or with force any folder) and makes
// the temporary folder.
bool begin_output(const std::string& out, bool force, std::string& temp, std::string& error);
// Puts the finished temporary folder at out, replacing what was there.
bool finish_output(const std::string& temp, const std::string& out, std::string& error);
// Removes the temporary folder after a failure.
void abandon_output(const std::string& temp);

}  // namespace cut
