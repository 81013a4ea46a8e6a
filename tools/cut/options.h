// The cutter's command line.
#pragma once

#include <cstdint>
#include <string>

#include "model/puzzle_format.h"
#include "tools/cut/photo.h"

namespace cut {

using game::kMaxPieces;
constexpr int kMinPieceSide = 12;  // pixels; smaller pieces cannot be picked up sensibly

struct CutOptions {
  std::string photo;
  std::string out;
  int rows = 0;    // 0: not given
  int cols = 0;
  int pieces = 0;  // 0: not given; rows and columns are chosen from it
  uint64_t seed = 1;
  bool has_background = false;
  Rgb background;
  bool force = false;
  bool quiet = false;
  bool help = false;
};

// False with a reason when the command line is not a valid request.
bool parse_options(int argc, const char* const* argv, CutOptions& options, std::string& error);
std::string usage_text();

}  // namespace cut
