// "pieces.txt" of a puzzle folder, read as the puzzle loader reads it.
#include <cstddef>
#include <cstdint>

#include "input_file.h"
#include "model/puzzle_format.h"

// Feeds the input to read_cut as pieces.txt; a cut it accepts must meet the checks below, and one
// it refuses must come with a reason.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::write_input(game::kPiecesFile, data, size);
  game::puzzle_cut cut;
  std::string problem;
  if (game::read_cut(path, cut, problem)) {
    // The piece count is rows × cols: 4 rows and 5 cols give 20 pieces.
    const int total = cut.rows * cut.cols;
    fuzz::expect(cut.rows > 0 && cut.cols > 0 && total <= game::kMaxPieces, "a cut of 1 to kMaxPieces pieces");
    // Each home list holds one entry more than the piece count, so 20 pieces need 21 entries.
    fuzz::expect(cut.home_x.size() == size_t(total) + 1 && cut.home_y.size() == size_t(total) + 1,
                 "a home for every piece");
    fuzz::expect(
        cut.red >= 0 && cut.red <= 255 && cut.green >= 0 && cut.green <= 255 && cut.blue >= 0 && cut.blue <= 255,
        "colours within 0 to 255");
  } else {
    fuzz::expect(!problem.empty(), "a reason for a refused file");
  }
  return 0;
}
