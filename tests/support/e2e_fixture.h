// What the end-to-end tests share: the game's window title, the default puzzle of this build's
// data folder as its files describe it, and a fixture that holds an X session.
//
//   class MyTest : public e2e::GameTest {};
//   TEST_F(MyTest, Starts) {
//     ASSERT_TRUE(session.start_game());
//     ASSERT_NE(session.find_window(e2e::kTitle, 20000), "");
//   }
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "support/xvfb_session.h"

namespace e2e {

inline const std::string kTitle = "Kovrune AI3 v6.12";
// The default puzzle's folder in this build tree's data folder.
inline const std::string kPuzzle = std::string(KOVRUNE_BUILD_DIR) + "data/jigsaws/0000sorla/";

struct Piece {
  int x0 = 0, y0 = 0;    // home
  int row = 0, col = 0;  // cell of the cut, from 1
  kit::Pixmap picture;
};

// Pieces 1 to N of the default puzzle with their homes; slot 0 stays empty. Empty when the
// puzzle cannot be read.
std::vector<Piece> read_puzzle();

// Whether the screenshot's pixel got shows the colour want: pieces are filtered when drawn, so
// their colours blend a little with their surroundings.
bool alike(uint32_t want, uint32_t got);

// A part of the window: x1 <= x < x2 and y1 <= y < y2.
struct Area {
  int x1 = 0, y1 = 0, x2 = 1 << 20, y2 = 1 << 20;
};

// Share of the piece's opaque pixels inside area that the screenshot shows, within a small
// tolerance, when the piece is drawn centred at (cx, cy) turned by a quarter turns clockwise. The
// best of the placements a pixel either way is taken, since a turned picture may land a pixel off.
double share_shown(const kit::Pixmap& shot, const Piece& piece, int cx, int cy, int a = 0, Area area = {});

// A PNG of width × height pixels of noise, which compresses badly, so that the game takes a good
// while to cut it; false when it could not be written.
bool write_noise_picture(const std::string& path, int width, int height);
// Whether the screenshot shows the progress bar of a picture being checked or cut: its navy track
// and pale yellow fill across the middle of the window.
bool progress_bar_shown(const kit::Pixmap& shot);

// A test with an X session: skipped when the tools are missing; when it fails, the session's
// folder (screenshots, logs) is kept and the game's standard error printed.
class GameTest : public testing::Test {
 protected:
  // An X screen of width × height.
  explicit GameTest(int width = 1280, int height = 1024) : session(width, height) {}
  void SetUp() override;
  void TearDown() override;

  // The game's save folder in the session's HOME, ending with "/".
  std::string save_folder() const { return session.home() + "/Library/Application Support/Fennimar/Kovrune AI2/"; }

  // Reads the default puzzle's pieces into pieces, starts the game, waits for its window and cuts
  // the opening show short with a click: the table then shows the assembled puzzle.
  void start_on_table();

  // Screenshots, a fifth of a second apart, until one shows what seen looks for or timeout_ms has
  // passed; the last one taken. A busy machine may draw the next frame late.
  kit::Pixmap shot_until(const std::string& name, const std::function<bool(const kit::Pixmap&)>& seen,
                         int timeout_ms = 5000);

  // Drops the picture on the game's window as a file manager does (XDND); false when the window
  // did not take it. Skips the test when the helper that drops is not built.
  bool drop_on_window(const std::string& picture);
  // Waits until the size question is on show (the picture checked); false after timeout_ms.
  bool size_question_shown(int timeout_ms = 20000);
  // Clicks the size question's button for the size (0 to 3: 48 to 300 pieces).
  bool choose_size(int size);
  // The player's own library in the session's home, ending in "/".
  std::string own_library() const { return session.home() + "/.local/share/kovrune/jigsaws/"; }
  // What the own library holds, hidden work folders included.
  std::vector<std::string> own_library_entries() const;

  XvfbSession session;
  std::vector<Piece> pieces;  // slot 0 empty
};

}  // namespace e2e
