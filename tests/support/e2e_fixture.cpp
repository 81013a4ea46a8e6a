#include "support/e2e_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace e2e {

std::vector<Piece> read_puzzle() {
  std::ifstream in(kPuzzle + "pieces.txt");
  std::vector<int> v;
  for (std::string line; std::getline(in, line);) v.push_back(std::atoi(line.c_str()));
  if (v.size() < 4) return {};
  const int total = v[0] * v[1];
  if (total <= 0 || int(v.size()) < 4 + 2 * total) return {};
  std::vector<Piece> pieces(total + 1);
  for (int k = 1; k <= total; ++k) {
    pieces[k].x0 = v[4 + 2 * (k - 1)];
    pieces[k].y0 = v[5 + 2 * (k - 1)];
    pieces[k].picture = kit::LoadPixmap(kPuzzle + std::to_string(k) + ".png");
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
