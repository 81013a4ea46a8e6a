// The real game under Xvfb: its window, the opening show, Esc, and a missing data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "support/e2e_fixture.h"
#include "support/temp_home.h"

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
  ASSERT_TRUE(
      session.start_game(e2e::game_binary(), {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}}));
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

// Installs this build under the session's folder; the prefix.
std::string install(e2e::XvfbSession& session) {
  const std::string prefix = session.folder() + "/prefix";
  int status = -1;
  session.run("cmake --install " + std::string(KOVRUNE_BUILD_DIR) + " --prefix " + prefix + " >" + session.folder() +
                  "/install.log 2>&1",
              &status);
  EXPECT_EQ(status, 0) << "see " << session.folder() << "/install.log";
  return prefix;
}

// Share of the pixels of one slot of a puzzle page (its thumbnail at 0.36) that look alike in
// two screenshots.
double slots_alike(const kit::Pixmap& a, int slot_a, const kit::Pixmap& b, int slot_b) {
  auto corner = [](int slot) { return std::pair{8 + 98 * (slot % 8), 66 + 74 * (slot / 8)}; };
  const auto [ax, ay] = corner(slot_a);
  const auto [bx, by] = corner(slot_b);
  int same = 0;
  for (int y = 0; y < 71; ++y)
    for (int x = 0; x < 95; ++x)
      same += e2e::alike(kit::ReadPixel(a, ax + x, ay + y), kit::ReadPixel(b, bx + x, by + y));
  return same / (95.0 * 71.0);
}

// A player's install: the game, the cutter, the data folder, the desktop entry and the icon go
// under the prefix, and the game started from there finds its data folder and shows the table.
TEST_F(GameWindowTest, InstalledGameStartsFromItsPrefix) {
  kit::Pixmap picture = assembled_picture();
  ASSERT_TRUE(picture);
  const std::string prefix = install(session);
  ASSERT_FALSE(HasFailure());
  for (const char* file : {"bin/kovrune", "bin/kovrune-cut", "share/kovrune/data/jigsaws/0000sorla/pieces.txt",
                           "share/applications/kovrune.desktop", "share/icons/hicolor/48x48/apps/kovrune.png",
                           "share/icons/hicolor/256x256/apps/kovrune.png", "share/man/man6/kovrune.6",
                           "share/man/man6/kovrune-cut.6", "share/metainfo/io.github.kovrune.kovrune.metainfo.xml"}) {
    EXPECT_TRUE(fs::exists(prefix + "/" + file)) << file;
  }
  std::ifstream entry(prefix + "/share/applications/kovrune.desktop");
  const std::string text((std::istreambuf_iterator<char>(entry)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("Categories=Game;LogicGame;"), std::string::npos);

  ASSERT_TRUE(session.start_game(prefix + "/bin/kovrune"));
  ASSERT_NE(session.find_window(kTitle, 20000), "") << session.game_stderr();
  EXPECT_GT(wait_for_picture(session, picture, "installed.png"), 0.9) << session.game_stderr();
}

// The installed game's data folder is shared and never changed by the game: K on five of its
// puzzles hides them from this player's pages, the list of them kept in the player's own data
// folder, and the data folder stays exactly as it was.
TEST_F(GameWindowTest, InstalledGameHidesTheKilledPuzzlesAndLeavesItsDataFolderAlone) {
  const std::string prefix = install(session);
  ASSERT_FALSE(HasFailure());
  const std::string data = prefix + "/share/kovrune/data/";
  const std::map<std::string, std::string> before = fixture::folder_stamps(data);
  ASSERT_GT(before.size(), 100u);
  ASSERT_TRUE(session.start_game(prefix + "/bin/kovrune"));
  ASSERT_NE(session.find_window(kTitle, 20000), "") << session.game_stderr();
  e2e::sleep_ms(800);
  session.click(790, 590);  // the opening show cut short
  e2e::sleep_ms(400);
  // The kill page, its thumbnails drawn: red around them.
  auto kill_page = [](const kit::Pixmap& s) {
    const auto red = [&](int x, int y) { return (kit::ReadPixel(s, x, y) & 0xFFFFFF) == 0xFF0000; };
    return s->width >= 800 && red(4, 590) && !red(8 + 48, 66 + 36) && !red(8 + 5 * 98 + 48, 66 + 36);
  };
  session.key("k");
  const kit::Pixmap first = shot_until("kill_page.png", kill_page);
  ASSERT_TRUE(first && kill_page(first));
  for (int slot = 0; slot < 5; ++slot) session.click(8 + 98 * slot + 48, 66 + 36);  // the first five puzzles
  e2e::sleep_ms(300);
  session.key("k");
  e2e::sleep_ms(300);
  session.key("y");  // yes, when the game asks first
  e2e::sleep_ms(300);
  session.key("k");
  const kit::Pixmap after = shot_until(
      "kill_page_after.png", [&](const kit::Pixmap& s) { return kill_page(s) && slots_alike(first, 5, s, 0) > 0.9; });
  ASSERT_TRUE(after);
  EXPECT_GT(slots_alike(first, 5, after, 0), 0.9) << "the sixth puzzle is now the first";
  EXPECT_LT(slots_alike(first, 0, after, 0), 0.5) << "the first is gone from the page";
  EXPECT_EQ(fixture::folder_stamps(data), before) << "the data folder changed";
  // The five hidden are the first five of the library, named 0010 to 0050.
  std::ifstream list(session.home() + "/.local/share/kovrune/hidden_puzzles.txt");
  std::string line;
  int hidden = 0;
  while (std::getline(list, line)) hidden += line.rfind("00", 0) == 0;
  EXPECT_EQ(hidden, 5);
}

std::string read_text(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> all;
  for (std::string w; in >> w;) all.push_back(w);
  return all;
}

// The targets the play command (scripts/play.sh) builds: the words after --target on its line
// that runs scripts/build.sh.
std::vector<std::string> play_targets() {
  std::istringstream lines(read_text(std::string(KOVRUNE_SOURCE_DIR) + "scripts/play.sh"));
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find("--target");
    if (line.find("build.sh") != std::string::npos && at != std::string::npos)
      return words(line.substr(at + std::string("--target").size()));
  }
  return {};
}

// What `cmake --install` takes from the build tree, relative to it, as its install scripts name it
// (a folder ends in "/"): the top script and those it includes.
void install_inputs(const std::string& script, const std::string& build, std::set<std::string>& inputs) {
  const std::string text = read_text(script);
  static const std::regex included(R"re(include\("([^"]+cmake_install\.cmake)"\))re");
  for (std::sregex_iterator m(text.begin(), text.end(), included), end; m != end; ++m)
    install_inputs((*m)[1], build, inputs);
  static const std::regex install(R"re(file\(INSTALL DESTINATION "[^"]*" TYPE \w+ FILES((?: "[^"]+")+)\))re");
  static const std::regex quoted(R"re("([^"]+)")re");
  for (std::sregex_iterator m(text.begin(), text.end(), install), end; m != end; ++m) {
    const std::string files = (*m)[1];
    for (std::sregex_iterator q(files.begin(), files.end(), quoted); q != end; ++q) {
      const std::string path = (*q)[1];
      if (path.rfind(build, 0) == 0) inputs.insert(path.substr(build.size()));
    }
  }
}

// The play command's build can be installed: whatever `cmake --install` takes from the build tree
// is made by the targets the play command builds, as the build's own dependency graph says.
TEST(PlayBuild, MakesEverythingTheInstallTakes) {
  const std::string build = KOVRUNE_BUILD_DIR;
  if (!fs::exists(build + "build.ninja")) GTEST_SKIP() << "the build was not made with Ninja";
  const std::vector<std::string> targets = play_targets();
  ASSERT_FALSE(targets.empty()) << "no --target on the build line of scripts/play.sh";
  // Every file the targets are made of, as the nodes of the build's graph of them.
  std::string command = "ninja -C " + build + " -t graph";
  for (const std::string& t : targets) command += " " + t;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  ASSERT_TRUE(pipe);
  std::string graph;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) graph.append(buf, n);
  ASSERT_EQ(pclose(pipe), 0) << command;
  std::set<std::string> made;
  static const std::regex node(R"re(\[label="([^"]+)"\])re");
  for (std::sregex_iterator m(graph.begin(), graph.end(), node), end; m != end; ++m) made.insert((*m)[1]);

  std::set<std::string> inputs;
  install_inputs(build + "cmake_install.cmake", build, inputs);
  ASSERT_TRUE(inputs.count("kovrune")) << "the install scripts were not read";
  for (const std::string& input : inputs) {
    const bool folder = input.back() == '/';
    const bool found =
        folder ? std::any_of(made.begin(), made.end(), [&](const std::string& m) { return m.rfind(input, 0) == 0; })
               : made.count(input) > 0;
    EXPECT_TRUE(found) << input << " is installed but not made by: bash scripts/build.sh --target"
                       << testing::PrintToString(targets);
  }
}

// The Debian package, made from this build without building again: unpacked into a temporary
// root, it holds the game in Debian's places, passes the desktop's and the software centres'
// validators and lintian's error checks, and the game started from there deals its puzzle.
TEST_F(GameWindowTest, DebianPackageHoldsTheGameInItsPlacesAndStartsFromThere) {
  kit::Pixmap picture = assembled_picture();
  ASSERT_TRUE(picture);
  const std::string out = session.folder(), root = out + "/root";
  int status = -1;
  const std::string made =
      session.run("bash " + std::string(KOVRUNE_SOURCE_DIR) + "scripts/package.sh --from " +
                      std::string(KOVRUNE_BUILD_DIR) + " --out " + out + " 2>" + out + "/package.log",
                  &status);
  ASSERT_EQ(status, 0) << read_text(out + "/package.log");
  const std::string deb = out + "/kovrune_6.12_amd64.deb";
  ASSERT_NE(made.find(deb), std::string::npos) << made;
  const std::string depends = session.run("dpkg-deb -f " + deb + " Depends");
  for (const char* package : {"libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libpng16-16", "libc6", "fonts-dejavu-core"})
    EXPECT_NE(depends.find(package), std::string::npos) << package << " in " << depends;

  session.run("dpkg-deb -x " + deb + " " + root, &status);
  ASSERT_EQ(status, 0);
  for (const char* file :
       {"usr/games/kovrune", "usr/games/kovrune-cut", "usr/share/games/kovrune/jigsaws/0000sorla/pieces.txt",
        "usr/share/games/kovrune/images/pointer.bmp", "usr/share/applications/kovrune.desktop",
        "usr/share/icons/hicolor/48x48/apps/kovrune.png", "usr/share/icons/hicolor/64x64/apps/kovrune.png",
        "usr/share/icons/hicolor/128x128/apps/kovrune.png", "usr/share/icons/hicolor/256x256/apps/kovrune.png",
        "usr/share/man/man6/kovrune.6.gz", "usr/share/man/man6/kovrune-cut.6.gz", "usr/share/doc/kovrune/changelog.gz",
        "usr/share/doc/kovrune/copyright"}) {
    EXPECT_TRUE(fs::exists(root + "/" + file)) << file;
  }
  // The copyright file names every photograph's author, from the credits.
  const std::string copyright = read_text(root + "/usr/share/doc/kovrune/copyright");
  EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/", 0), 0u);
  std::istringstream credits(read_text(std::string(KOVRUNE_SOURCE_DIR) + "art/photos/CREDITS.md"));
  int authors = 0;
  for (std::string line; std::getline(credits, line);) {
    std::vector<std::string> cells;
    for (size_t at = 0; (at = line.find('|', at)) != std::string::npos; ++at)
      cells.push_back(line.substr(at + 1, line.find('|', at + 1) - at - 1));
    if (cells.size() < 5 || cells[0].find(".jpg") == std::string::npos) continue;
    const std::string author = cells[3].substr(1, cells[3].size() - 2);
    ++authors;
    EXPECT_NE(copyright.find("Copyright: " + author + "\n"), std::string::npos) << author;
  }
  EXPECT_GE(authors, 12);

  session.run("desktop-file-validate " + root + "/usr/share/applications/kovrune.desktop", &status);
  EXPECT_EQ(status, 0) << "desktop-file-validate";
  const std::string valid = session.run(
      "appstreamcli validate --no-net " + root + "/usr/share/metainfo/io.github.kovrune.kovrune.metainfo.xml", &status);
  EXPECT_EQ(status, 0) << valid;
  // Lintian's checks that can report an error (all of them take a minute; the package passes
  // them without a warning: scripts/package.sh's notes in the README).
  const std::string lint =
      session.run("cd " + out +
                      " && lintian-explain-tags --list-tags | sort >known && grep -rl '^Severity: error' "
                      "/usr/share/lintian/tags | xargs grep -h '^Tag:' | awk '{print $2}' | sort >errors && "
                      "comm -12 known errors >error_tags && test -s error_tags && "
                      "lintian --no-cfg --fail-on error --tags-from-file error_tags " +
                      deb,
                  &status);
  EXPECT_EQ(status, 0) << "lintian: " << lint;

  // The fonts link to Debian's font packages, which the package depends on: installed here.
  fs::create_directory_symlink("/usr/share/fonts", root + "/usr/share/fonts");
  ASSERT_TRUE(session.start_game(root + "/usr/games/kovrune"));
  ASSERT_NE(session.find_window(kTitle, 20000), "") << session.game_stderr();
  EXPECT_GT(wait_for_picture(session, picture, "packaged.png"), 0.9) << session.game_stderr();
}

}  // namespace
