// The whole cut, from photograph to puzzle folder: what kovrune-cut does, callable in-process.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cutter/photo.h"
#include "model/puzzle_format.h"

namespace cut {

using game::kMaxPieces;
constexpr int kMinPieceSide = 12;  // pixels; smaller pieces cannot be picked up sensibly

// What to cut and where to.
struct CutOptions {
  std::string photo;
  std::string out;
  int rows = 0;  // 0: not given
  int cols = 0;
  int pieces = 0;  // 0: not given; rows and columns are chosen from it
  uint64_t seed = 1;
  bool has_background = false;
  Rgb background;
  bool force = false;
  bool quiet = false;
  bool help = false;
  // Asked every block of the photograph read, every few rows decoded and before every piece, with
  // how far the cut has come; false stops the cut.
  Progress progress;
  // What the photograph is known by, when the caller has read it already; otherwise the cut reads
  // it. Recorded in the puzzle folder (game::kSourceFile).
  std::optional<game::cut_source> source;
  // How far a JPEG may be shrunk while it is decoded (8: as far as its fitted size allows; 1
  // decodes the whole photograph, which the benchmark measures as what shrinking saves).
  int most_shrink = 8;
  // The zlib level (0 to 9) of the piece pictures and the thumbnail; every level keeps every
  // pixel. 5 suits a photograph dropped on the game's window, where the player waits for the
  // cut; kovrune-cut, which cuts the library the game ships, writes at 9: files about 4% smaller,
  // written in about twice the time.
  int compression = 5;
};

// Rows and columns for about `pieces` pieces (at most kMaxPieces) whose cells are as nearly
// square as the picture allows.
void choose_grid(int pieces, int width, int height, int& rows, int& cols);

// Cuts the photograph as the options say and writes the puzzle folder. False with a reason, and
// nothing left at options.out, when it cannot. summary tells what was made.
bool cut_puzzle(const CutOptions& options, std::string& summary, std::string& error);

}  // namespace cut
