/*
 * Helpers for the end-to-end tests, which drive the game in an X session and judge it from
 * screenshots. read_puzzle loads the default puzzle's homes and piece pictures. alike and
 * share_shown measure how closely a screenshot matches those pictures. The GameTest methods start
 * the game, retake screenshots until a condition holds, drop files on the window and answer the
 * size question. size_question_shown and choose_size both place the question picture centred in an
 * 800 × 600 window, so their clicks and probes use the same offsets.
 */
#include "support/e2e_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "model/puzzle_format.h"
#include "screens/screen_geometry.h"

namespace e2e {

std::vector<Piece> read_puzzle() {
  game::puzzle_cut cut;
  std::string problem;
  if (!game::read_cut(kPuzzle + game::kPiecesFile, cut, problem)) return {};
  const int total = cut.rows * cut.cols;
  // Index k is the piece number; slot 0 stays default. Row and column come from k: with 8 columns,
  // piece 10 is row 2, column 2.
  std::vector<Piece> pieces(total + 1);
  for (int k = 1; k <= total; ++k) {
    pieces[k].x0 = cut.home_x[k];
    pieces[k].y0 = cut.home_y[k];
    pieces[k].row = (k - 1) / cut.cols + 1;
    pieces[k].col = (k - 1) % cut.cols + 1;
    pieces[k].picture = kit::LoadPixmap(kPuzzle + game::piece_file(k));
    // One unreadable piece picture empties the whole result.
    if (!pieces[k].picture) return {};
  }
  return pieces;
}

bool alike(uint32_t want, uint32_t got) {
  int diff = 0;
  // Sums the absolute differences of the three low colour bytes and ignores alpha: (10, 10, 10)
  // against (25, 25, 25) differs by 45 and still passes.
  for (int shift : {0, 8, 16}) diff += std::abs(int((want >> shift) & 255) - int((got >> shift) & 255));
  return diff <= 45;
}

// Every second pixel in each direction is sampled, and black pixels are skipped as outside the
// piece. Each quarter turn maps (dx, dy) to (-dy, dx), so (10, 0) turned once becomes (0, 10).
// Pixels outside area are ignored. The best of nine one-pixel shifts is returned; it is 0 when no
// opaque pixel lands inside area.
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
  // The pieces are read first, so a missing data folder stops the test before any game starts.
  pieces = read_puzzle();
  ASSERT_FALSE(pieces.empty()) << "build the data folder first";
  ASSERT_TRUE(session.start_game());
  ASSERT_NE(session.find_window(kTitle, 20000), "") << session.game_stderr();
  sleep_ms(800);
  // The click near the bottom-right corner cuts the opening show short; the pauses give the game
  // time to draw.
  ASSERT_TRUE(session.click(790, 590));
  sleep_ms(400);
}

kit::Pixmap GameTest::shot_until(const std::string& name, const std::function<bool(const kit::Pixmap&)>& seen,
                                 int timeout_ms) {
  // At least one screenshot is always taken, and a failed one is retried. waited counts only the
  // sleeps, so the real wait runs longer.
  for (int waited = 0;; waited += 200) {
    kit::Pixmap s = session.screenshot(name);
    if ((s && seen(s)) || waited >= timeout_ms) return s;
    sleep_ms(200);
  }
}

bool write_noise_picture(const std::string& path, int width, int height) {
  kit::Pixmap pixmap = kit::CreatePixmap(width, height);
  if (!pixmap) return false;
  // Fixed-seed xorshift: the same noise every run, opaque, with 24 random colour bits per pixel.
  uint32_t value = 2463534242u;
  for (uint32_t& p : pixmap->pixels) {
    value ^= value << 13;
    value ^= value >> 17;
    value ^= value << 5;
    p = 0xFF000000u | (value & 0xFFFFFF);
  }
  return kit::SavePixmapPNG(pixmap, path, 1);
}

bool progress_bar_shown(const kit::Pixmap& shot) {
  if (!shot) return false;
  long navy = 0, fill = 0;
  // Counts navy and pale-yellow pixels in an 80-row band about the middle: 2000 or more together,
  // with at least 20 navy.
  for (int y = shot->height / 2 - 40; y < shot->height / 2 + 40; ++y) {
    for (int x = 0; x < shot->width; ++x) {
      const uint32_t p = kit::ReadPixel(shot, x, y) & 0xFFFFFF;
      navy += p == 0x000080;
      fill += p == 0xFFFFC0;
    }
  }
  return navy + fill >= 2000 && navy >= 20;
}

bool GameTest::drop_on_window(const std::string& picture) {
  // The drop helper is built beside the tests only when Xlib was found; its absence fails the
  // test. The drop lands at (400, 300) in the window, and the helper's exit status decides the
  // result.
  const std::string dropper = std::string(KOVRUNE_BUILD_DIR) + "tests/kovrune-xdnd-drop";
  if (!std::filesystem::exists(dropper)) {
    ADD_FAILURE() << "no XDND helper (Xlib missing at build time)";
    return false;
  }
  int status = -1;
  session.run(dropper + " " + session.window() + " 400 300 '" + picture + "'", &status);
  return status == 0;
}

// Where the size question's picture lies in the window.
namespace {

const kit::Pixmap& size_question() {
  // Loaded once and kept for the life of the process, from the build tree's data folder.
  static const kit::Pixmap picture = kit::LoadPixmap(std::string(KOVRUNE_BUILD_DIR) + "data/images/how_many.png");
  return picture;
}

}  // namespace

bool GameTest::size_question_shown(int timeout_ms) {
  const kit::Pixmap& question = size_question();
  if (!question) return false;
  const int left = (800 - question->width) / 2, top = (600 - question->height) / 2;
  // Two points 20 px inside the top corners must match before the wait ends; the final answer
  // checks only the left one on the last screenshot.
  const kit::Pixmap shot = shot_until(
      "question.png",
      [&](const kit::Pixmap& s) {
        return alike(kit::ReadPixel(question, 20, 20), kit::ReadPixel(s, left + 20, top + 20)) &&
               alike(kit::ReadPixel(question, question->width - 20, 20),
                     kit::ReadPixel(s, left + question->width - 20, top + 20));
      },
      timeout_ms);
  return shot && alike(kit::ReadPixel(question, 20, 20), kit::ReadPixel(shot, left + 20, top + 20));
}

bool GameTest::choose_size(int size) {
  const kit::Pixmap& question = size_question();
  if (!question) return false;
  const int left = (800 - question->width) / 2, top = (600 - question->height) / 2;
  const geometry::area& b = geometry::kSizeButtons[size];
  // Clicks the button's centre in the question picture's coordinates, moved by the picture's
  // top-left corner in the window.
  return session.click(left + (b.x1 + b.x2) / 2, top + (b.y1 + b.y2) / 2);
}

std::vector<std::string> GameTest::own_library_entries() const {
  std::vector<std::string> names;
  std::error_code ec;
  // The error_code form leaves a missing folder as an empty list instead of throwing; sorting
  // keeps comparisons independent of directory order.
  for (const auto& entry : std::filesystem::directory_iterator(own_library(), ec))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void GameTest::SetUp() {
  if (!tools_available()) GTEST_SKIP() << "Xvfb, openbox, xdotool or import is missing";
  ASSERT_TRUE(session.ok()) << session.error();
  ASSERT_TRUE(std::filesystem::exists(game_binary())) << "build the game first: " << game_binary();
}

void GameTest::TearDown() {
  if (HasFailure()) {
    // On failure the session folder is kept for inspection and the game's standard error is
    // printed.
    session.keep_folder(true);
    std::cerr << "kept " << session.folder() << "\n" << session.game_stderr();
  }
}

}  // namespace e2e
