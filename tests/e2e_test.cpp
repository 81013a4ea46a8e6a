// The real game under Xvfb: its window, the opening show, Esc, and a missing data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "support/e2e_fixture.h"

namespace fs = std::filesystem;

namespace {

using e2e::kPuzzle;
using e2e::kTitle;

// The assembled default puzzle as the game should draw it: every piece image at its home
// (pure black is transparent), on a canvas whose alpha marks the pixels a piece covers.
kit::Pixmap assembled_picture() {
  const std::vector<e2e::Piece> pieces = e2e::read_puzzle();
  if (pieces.empty()) return nullptr;
  kit::Pixmap canvas = kit::CreatePixmap(800, 600, 0);
  for (int k = 1; k < int(pieces.size()); ++k) {
    const kit::Pixmap& piece = pieces[k].picture;
    int left = pieces[k].x0 - piece->width / 2;
    int top = pieces[k].y0 - piece->height / 2;
    for (int y = 0; y < piece->height; ++y)
      for (int x = 0; x < piece->width; ++x) {
        uint32_t p = kit::ReadPixel(piece, x, y);
        if ((p & 0xFFFFFF) != 0 && (p >> 24) == 0xFF) kit::WritePixel(canvas, left + x, top + y, p);
      }
  }
  return canvas;
}

// Share of the picture's pixels that the screenshot shows within a small tolerance (pieces
// are filtered when drawn, so their outlines blend a little with the table).
double share_matching(const kit::Pixmap& shot, const kit::Pixmap& picture) {
  long covered = 0, matching = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      uint32_t want = kit::ReadPixel(picture, x, y);
      if ((want >> 24) == 0) continue;
      ++covered;
      matching += e2e::alike(want, kit::ReadPixel(shot, x, y));
    }
  return covered ? double(matching) / covered : 0;
}

// Screenshots until the window shows the assembled picture (the show takes about four seconds
// once the game has loaded); the share of matching pixels reached.
double wait_for_picture(e2e::XvfbSession& session, const kit::Pixmap& picture, const std::string& name) {
  double share = 0;
  for (int i = 0; i < 40 && share <= 0.9; ++i) {
    e2e::sleep_ms(500);
    kit::Pixmap shot = session.screenshot(name);
    if (shot && shot->width == 800) share = share_matching(shot, picture);
  }
  return share;
}

class GameWindowTest : public e2e::GameTest {
 protected:
  void SetUp() override {
    e2e::GameTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(fs::exists(kPuzzle + "pieces.txt")) << "build the data folder first";
  }
  // Starts the game and waits for its window.
  void start() {
    ASSERT_TRUE(session.start_game());
    ASSERT_NE(session.find_window(kTitle, 20000), "") << session.game_stderr();
  }
  // The game's window is width × height.
  void expect_window(int width, int height) {
    int w = 0, h = 0;
    ASSERT_TRUE(session.window_size(w, h));
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
  }
};

TEST_F(GameWindowTest, OpeningShowGlidesThePiecesHome) {
  kit::Pixmap picture = assembled_picture();
  ASSERT_TRUE(picture);
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NO_FATAL_FAILURE(expect_window(800, 600));

  // The glide takes about four seconds; one second in, the pieces are still on their way.
  e2e::sleep_ms(1000);
  kit::Pixmap during = session.screenshot("during_show.png");
  ASSERT_TRUE(during);
  EXPECT_LT(share_matching(during, picture), 0.5) << "scattered pieces during the show";
  EXPECT_GT(wait_for_picture(session, picture, "after_show.png"), 0.9) << "the assembled picture after it";
  EXPECT_TRUE(session.game_running());
}

// Pixels that differ between two screenshots inside the rectangle.
int changed(const kit::Pixmap& a, const kit::Pixmap& b, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += kit::ReadPixel(a, x, y) != kit::ReadPixel(b, x, y);
  return n;
}

TEST_F(GameWindowTest, FullScreenWithoutAnExactModeIsLetterboxed) {
  kit::Pixmap picture = assembled_picture();
  ASSERT_TRUE(picture);
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_GT(wait_for_picture(session, picture, "before_full_screen.png"), 0.9);
  ASSERT_TRUE(session.key("w"));
  e2e::sleep_ms(1500);
  int w = 0, h = 0;
  ASSERT_TRUE(session.window_size(w, h));
  ASSERT_EQ(w, 1280) << "the display has no 800 x 600 mode: the game fills it";
  ASSERT_EQ(h, 1024);

  // 800 × 600 scaled by 1.6 to 1280 × 960, with bars of 32 rows above and below.
  auto to_screen = [](int x, int y) { return std::pair{x * 8 / 5, 32 + y * 8 / 5}; };
  ASSERT_TRUE(session.move_mouse(to_screen(100, 100).first, to_screen(100, 100).second));
  e2e::sleep_ms(300);
  kit::Pixmap a = session.screenshot("full_screen_a.png");
  ASSERT_TRUE(session.move_mouse(to_screen(400, 300).first, to_screen(400, 300).second));
  e2e::sleep_ms(300);
  kit::Pixmap b = session.screenshot("full_screen_b.png");
  ASSERT_TRUE(a && b);
  ASSERT_EQ(a->width, 1280);

  // The picture fills the middle; the bars stay black.
  kit::Pixmap scaled = kit::CreatePixmap(800, 600, 0);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      auto [sx, sy] = to_screen(x, y);
      kit::WritePixel(scaled, x, y, kit::ReadPixel(a, sx + 1, sy + 1));
    }
  EXPECT_GT(share_matching(scaled, picture), 0.8);
  for (int x = 0; x < 1280; x += 40) {
    EXPECT_EQ(kit::ReadPixel(a, x, 10) & 0xFFFFFF, 0u);
    EXPECT_EQ(kit::ReadPixel(a, x, 1014) & 0xFFFFFF, 0u);
  }
  // The game's pointer is drawn with its corner at the pointer, in game pixels.
  auto [ax, ay] = to_screen(100, 100);
  auto [bx, by] = to_screen(400, 300);
  EXPECT_GT(changed(a, b, ax, ay, ax + 16, ay + 16), 20);
  EXPECT_GT(changed(a, b, bx, by, bx + 16, by + 16), 20);
  EXPECT_EQ(changed(a, b, bx - 60, by - 60, bx - 4, by - 4), 0);

  ASSERT_TRUE(session.key("w"));
  e2e::sleep_ms(1500);
  ASSERT_NO_FATAL_FAILURE(expect_window(800, 600));
  EXPECT_TRUE(session.game_running());
}

TEST_F(GameWindowTest, LargeModePreferenceOpensTheLargeWindowWithThePointerInItsMiddle) {
  std::string save = session.home() + "/Library/Application Support/Fennimar/Kovrune AI2";
  fs::create_directories(save);
  std::ofstream(save + "/prefer.txt") << "0\r\n1\r\n1\r\n";
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NO_FATAL_FAILURE(expect_window(1024, 768));
  e2e::sleep_ms(1000);  // the window can show before the game has placed the pointer
  // The pointer where the game put it, then the window's corner found by putting it there.
  std::string where = session.run("/usr/bin/xdotool getmouselocation --shell");
  ASSERT_TRUE(session.move_mouse(0, 0));
  std::string corner = session.run("/usr/bin/xdotool getmouselocation --shell");
  auto value = [](const std::string& text, const std::string& name) {
    size_t at = text.find(name + "=");
    return at == std::string::npos ? -100000 : std::atoi(text.c_str() + at + name.size() + 1);
  };
  EXPECT_EQ(value(where, "X") - value(corner, "X"), 494) << where << corner;
  EXPECT_EQ(value(where, "Y") - value(corner, "Y"), 368) << where << corner;
}

// Bytes that are not 0 among the last n of the file: sound, since silence is written as zeros.
long loud_bytes_at_end(const std::string& path, long n) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(0, std::ios::end);
  const long size = static_cast<long>(in.tellg());
  if (size < n) return -1;
  in.seekg(size - n);
  long loud = 0;
  for (char c; n > 0 && in.get(c); --n) loud += c != 0;
  return loud;
}

TEST_F(GameWindowTest, MusicPlaysDuringTheOpeningShowUntilAClickCutsItShort) {
  kit::Pixmap picture = assembled_picture();
  ASSERT_TRUE(picture);
  const std::string sound = session.folder() + "/sound.raw";  // what the game plays, as raw samples
  ASSERT_TRUE(session.start_game(e2e::game_binary(), {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", sound}}));
  ASSERT_NE(session.find_window(kTitle, 20000), "") << session.game_stderr();
  e2e::sleep_ms(1500);
  EXPECT_GT(loud_bytes_at_end(sound, 16384), 1000) << "music during the show";
  ASSERT_TRUE(session.click(400, 300));
  e2e::sleep_ms(1000);
  EXPECT_EQ(loud_bytes_at_end(sound, 16384), 0) << "silence once the click has ended the show";
  kit::Pixmap after = session.screenshot("after_click.png");
  ASSERT_TRUE(after);
  EXPECT_GT(share_matching(after, picture), 0.9) << "the assembled picture at once";
}

TEST_F(GameWindowTest, EscDuringTheShowEndsTheGame) {
  ASSERT_NO_FATAL_FAILURE(start());
  e2e::sleep_ms(500);
  ASSERT_TRUE(session.key("Escape"));
  int status = -1;
  ASSERT_TRUE(session.wait_exit(5000, status)) << "still running after Esc";
  EXPECT_EQ(status, 0);
}

TEST_F(GameWindowTest, QuitSignalOnTheTableEndsTheGame) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
    ASSERT_NO_FATAL_FAILURE(start());
    e2e::sleep_ms(800);
    ASSERT_TRUE(session.click(400, 300));  // the show cut short: the table
    e2e::sleep_ms(500);
    ASSERT_TRUE(session.signal_game(signal));
    int status = -1;
    ASSERT_TRUE(session.wait_exit(2000, status)) << "still running after the signal";
    EXPECT_EQ(status, 0);
  }
}

// The window closed through the window manager (openbox's Alt+F4) asks first, as Esc does; a
// second close quits.
TEST_F(GameWindowTest, ClosingTheWindowAsksAndASecondCloseQuits) {
  ASSERT_NO_FATAL_FAILURE(start_on_table());
  const kit::Pixmap before = session.screenshot("before_close.png");
  ASSERT_TRUE(session.key("alt+F4"));
  e2e::sleep_ms(800);
  ASSERT_TRUE(session.game_running()) << "the first close quit at once";
  const kit::Pixmap asked = session.screenshot("close_asks.png");
  ASSERT_TRUE(before && asked);
  EXPECT_GT(changed(before, asked, 250, 250, 550, 350), 5000) << "no question in the middle of the window";
  ASSERT_TRUE(session.key("alt+F4"));
  int status = -1;
  ASSERT_TRUE(session.wait_exit(5000, status)) << "still running after the second close";
  EXPECT_EQ(status, 0);
}

TEST_F(GameWindowTest, WithoutADisplayTheGameSaysSoInOneLineAndEnds) {
  // Neither a window system nor a driver asked for: SDL would settle for one that shows nothing.
  ASSERT_TRUE(session.start_game(e2e::game_binary(),
                                 {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}}));
  int status = -1;
  ASSERT_TRUE(session.wait_exit(10000, status)) << "still running without a display";
  EXPECT_EQ(status, 1);
  const std::string said = session.game_stderr();
  EXPECT_NE(said.find("no display"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

TEST_F(GameWindowTest, MissingDataFolderIsToldAndTheGameEnds) {
  // A copy of the game with no data folder beside it.
  std::string lonely = session.folder() + "/bin/kovrune";
  fs::create_directories(session.folder() + "/bin");
  fs::copy_file(e2e::game_binary(), lonely);
  fs::permissions(lonely, fs::perms::owner_all);
  ASSERT_TRUE(session.start_game(lonely));
  ASSERT_NE(session.find_window(kTitle, 20000), "") << "the display opens before the data folder is looked for";
  e2e::sleep_ms(500);
  if (session.game_stderr().find("cannot find its data folder") == std::string::npos && session.game_running())
    GTEST_SKIP() << "the game found an installed data folder";
  kit::Pixmap shot = session.screenshot("no_data.png");
  ASSERT_TRUE(shot);
  int white = 0;
  for (int x = 0; x < 800; ++x)
    for (int y = 290; y < 320; ++y) white += (kit::ReadPixel(shot, x, y) & 0xFFFFFF) == 0xFFFFFF;
  EXPECT_GT(white, 20) << "the message is on the screen";
  EXPECT_TRUE(session.game_running()) << "it waits for a key";
  session.key("space");
  int status = -1;
  ASSERT_TRUE(session.wait_exit(10000, status));
  EXPECT_EQ(status, 1);
}

TEST_F(GameWindowTest, UnusableSaveFolderIsShownAndTheGameGoesOn) {
  fs::create_directories(session.home() + "/Library");
  std::ofstream(session.home() + "/Library/Application Support") << "not a folder";
  ASSERT_NO_FATAL_FAILURE(start());
  e2e::sleep_ms(500);
  kit::Pixmap shot = session.screenshot("save_error.png");
  ASSERT_TRUE(shot);
  int white = 0, other = 0;
  for (int y = 0; y < 600; y += 2)
    for (int x = 0; x < 800; x += 2) {
      uint32_t p = kit::ReadPixel(shot, x, y) & 0xFFFFFF;
      white += p == 0xFFFFFF;
      int r = p >> 16, g = (p >> 8) & 255, b = p & 255;
      other += r != g || g != b;
    }
  EXPECT_GT(white, 5) << "white text on the error screen";
  EXPECT_LT(other, 20) << "white text on black, nothing in colour";
  // Two levels could not be made: two error screens, one key each; then the show begins.
  session.key("space");
  e2e::sleep_ms(300);
  session.key("space");
  e2e::sleep_ms(1500);
  EXPECT_TRUE(session.game_running());
  EXPECT_NE(session.game_stderr().find("Unable to access " + session.home() + "/Library/Application Support/Fennimar"),
            std::string::npos);
}

// A player's install: the game, the cutter, the data folder, the desktop entry and the icon go
// under the prefix, and the game started from there finds its data folder and shows the table.
TEST_F(GameWindowTest, InstalledGameStartsFromItsPrefix) {
  kit::Pixmap picture = assembled_picture();
  ASSERT_TRUE(picture);
  const std::string prefix = session.folder() + "/prefix";
  int status = -1;
  session.run("cmake --install " + std::string(KOVRUNE_BUILD_DIR) + " --prefix " + prefix + " >" + session.folder() +
                  "/install.log 2>&1",
              &status);
  ASSERT_EQ(status, 0) << "see " << session.folder() << "/install.log";
  for (const char* file : {"bin/kovrune", "bin/kovrune-cut", "share/kovrune/data/jigsaws/0000sorla/pieces.txt",
                           "share/applications/kovrune.desktop", "share/icons/hicolor/128x128/apps/kovrune.png"}) {
    EXPECT_TRUE(fs::exists(prefix + "/" + file)) << file;
  }
  std::ifstream entry(prefix + "/share/applications/kovrune.desktop");
  const std::string text((std::istreambuf_iterator<char>(entry)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Categories=Game;LogicGame;"), std::string::npos);

  ASSERT_TRUE(session.start_game(prefix + "/bin/kovrune"));
  ASSERT_NE(session.find_window(kTitle, 20000), "") << session.game_stderr();
  EXPECT_GT(wait_for_picture(session, picture, "installed.png"), 0.9) << session.game_stderr();
}

}  // namespace
