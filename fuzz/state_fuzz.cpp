// A saved jigsaw's state file, read and checked by the format's reader, as restoring does. The
// puzzle it is checked against has as many pieces as the file has lines for (7 a piece and 5
// more), so that the fuzzer's inputs reach the checks of the values; the length check is tried
// one piece off too. A file the reader takes is written again by the format's writer, and must
// read back as the same jigsaw.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "input_file.h"
#include "model/puzzle_format.h"
#include "saves/save_format.h"

namespace {

void check(const std::string& path, int total) {
  game::saved_jigsaw saved;
  std::string problem;
  if (!game::read_state(path, total, saved, problem)) {
    fuzz::expect(!problem.empty(), "a reason for a refused file");
    return;
  }
  fuzz::expect(saved.pieces.size() == size_t(total) + 1 && saved.z.size() == size_t(total) + 1,
               "a place for every piece");
  fuzz::expect(saved.gp_curr <= std::max(total, 1), "a group counter joins can reach");
  std::vector<bool> drawn(total + 1, false);
  for (int k = 1; k <= total; ++k) {
    const game::saved_piece& p = saved.pieces[k];
    fuzz::expect(p.a >= 0 && p.a <= 3 && (p.visible == 0 || p.visible == 1) && p.box >= 0 && p.box <= 5 && p.gp >= 0 &&
                     p.gp <= saved.gp_curr,
                 "every piece's values checked");
    fuzz::expect(saved.z[k] >= 1 && saved.z[k] <= total && !drawn[saved.z[k]], "a drawing order of every piece once");
    drawn[saved.z[k]] = true;
  }
  const std::string again = fuzz::scratch_folder() + "again.txt";
  fuzz::expect(game::write_state(again, saved), "a jigsaw taken can be written");
  game::saved_jigsaw reread;
  fuzz::expect(game::read_state(again, total, reread, problem), "a jigsaw written reads back");
  fuzz::expect(reread == saved, "the same jigsaw read back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz::write_input("state.txt", data, size);
  const int lines = int(std::count(data, data + size, '\n'));
  const int total = std::clamp((lines - 5) / 7, 0, game::kMaxPieces);
  check(path, total);
  check(path, std::min(total + 1, game::kMaxPieces));
  return 0;
}
