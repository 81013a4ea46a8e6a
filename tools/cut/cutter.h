// The whole cut, from photograph to puzzle folder: what kovrune-cut does, callable in-process.
#pragma once

#include <string>

#include "tools/cut/options.h"

namespace cut {

// Rows and columns for about `pieces` pieces (at most kMaxPieces) whose cells are as nearly
// square as the picture allows.
void choose_grid(int pieces, int width, int height, int& rows, int& cols);

// Cuts the photograph as the options say and writes the puzzle folder. False with a reason, and
// nothing left at options.out, when it cannot. summary tells what was made.
bool cut_puzzle(const CutOptions& options, std::string& summary, std::string& error);

}  // namespace cut
