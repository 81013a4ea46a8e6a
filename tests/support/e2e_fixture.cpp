#include "support/e2e_fixture.h"

#include <algorithm>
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
    pieces[k].row = (k - 1) / cut.cols + 1;
    pieces[k].col = (k - 1) % cut.cols + 1;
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

double share_shown(const kit::Pixmap& shot, const Piece& piece, int cx, int cy, int a, Area area) {
  const kit::Pixmap& p = piece.picture;
  double best = 0;
  for (int sy = -1; sy <= 1; ++sy) {
    for (int sx = -1; sx <= 1; ++sx) {
      long opaque = 0, shown = 0;
      for (int py = 0; py < p->height; py += 2) {
        for (int px = 0; px < p->width; px += 2) {
          const uint32_t want = kit::ReadPixel(p, px, py);
          if ((want & 0xFFFFFF) == 0) continue;
          int dx = px - p->width / 2, dy = py - p->height / 2;
          for (int t = 0; t < a; ++t) {
            const int x = dx;
            dx = -dy;
            dy = x;
          }
          const int x = cx + dx + sx, y = cy + dy + sy;
          if (x < area.x1 || x >= area.x2 || y < area.y1 || y >= area.y2) continue;
          ++opaque;
          shown += alike(want, kit::ReadPixel(shot, x, y));
        }
      }
      if (opaque > 0) best = std::max(best, double(shown) / opaque);
    }
  }
  return best;
}

void GameTest::start_on_table() {
  pieces = read_puzzle();
  ASSERT_FALSE(pieces.empty()) << "build the data folder first";
  ASSERT_TRUE(session.start_game());
  ASSERT_NE(session.find_window(kTitle, 20000), "") << session.game_stderr();
  sleep_ms(800);
  ASSERT_TRUE(session.click(790, 590));
  sleep_ms(400);
}

kit::Pixmap GameTest::shot_until(const std::string& name, const std::function<bool(const kit::Pixmap&)>& seen,
                                 int timeout_ms) {
  for (int waited = 0;; waited += 200) {
    kit::Pixmap s = session.screenshot(name);
    if ((s && seen(s)) || waited >= timeout_ms) return s;
    sleep_ms(200);
  }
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
