#include "support/e2e_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "model/puzzle_format.h"

namespace e2e {

std::vector<Piece> read_puzzle() {
  game::puzzle_cut cut;
  std::string problem;
  if (!game::read_cut(kPuzzle + game::kPiecesFile, cut, problem)) return {};
  const int total = cut.rows * cut.cols;
  std::vector<Piece> pieces(total + 1);
  for (int k = 1; k <= total; ++k) {
    pieces[k].x0 = cut.home_x[k];
    pieces[k].y0 = cut.home_y[k];
    pieces[k].picture = kit::LoadPixmap(kPuzzle + game::piece_file(k));
    if (!pieces[k].picture) return {};
  }
  return pieces;
}

bool alike(uint32_t want, uint32_t got) {
  int diff = 0;
  for (int shift : {0, 8, 16}) diff += std::abs(int((want >> shift) & 255) - int((got >> shift) & 255));
  return diff <= 45;
}

void GameTest::SetUp() {
  if (!tools_available()) GTEST_SKIP() << "Xvfb, openbox, xdotool or import is missing";
  ASSERT_TRUE(session.ok()) << session.error();
  ASSERT_TRUE(std::filesystem::exists(game_binary())) << "build the game first: " << game_binary();
}

void GameTest::TearDown() {
  if (HasFailure()) {
    session.keep_folder(true);
    std::cerr << "kept " << session.folder() << "\n" << session.game_stderr();
  }
}

}  // namespace e2e
