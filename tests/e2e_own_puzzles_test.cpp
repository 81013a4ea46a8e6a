// A picture dropped on the real game's window under Xvfb, the way a file manager drops it (XDND
// with a text/uri-list): the game asks how many pieces, and a click on 48 deals the new puzzle,
// cut into the player's own library. While a large picture is cut the window answers: its progress
// shows, Esc stops the cut and the close button asks at once. A click that brings the window to
// the front acts, as the first click after working in another program's window does.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "support/e2e_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kPictureColour = 0xE040C0;  // a pink no piece of the default puzzle shows

// How many pixels of the screenshot show the dropped picture's colour.
long picture_pixels(const kit::Pixmap& shot) {
  long n = 0;
  for (uint32_t px : shot->pixels) n += e2e::alike(kPictureColour, px & 0xFFFFFF);
  return n;
}

class OwnPuzzleWindowTest : public e2e::GameTest {
 protected:
  // A window of another program, which takes the focus from the game's.
  std::string open_other_window() {
    const std::string helper = std::string(KOVRUNE_BUILD_DIR) + "tests/kovrune-x-window";
    if (!fs::exists(helper)) return "";
    session.run(helper + " 'Another program' >/dev/null 2>&1 &");
    for (int waited = 0; waited < 10000; waited += 100) {
      const std::string id = session.run("xdotool search --onlyvisible --name '^Another program$' | head -1");
      if (!id.empty()) return id.substr(0, id.find('\n'));
      e2e::sleep_ms(100);
    }
    return "";
  }
  // Gives the window the focus, as the player does by working in it.
  void focus(const std::string& window) {
    session.run("timeout 5 xdotool windowactivate --sync " + window);
    e2e::sleep_ms(200);
  }
  std::string focused() {
    const std::string id = session.run("xdotool getwindowfocus");
    return id.substr(0, id.find('\n'));
  }
  // A pink picture to drop, and its pieces' pixels on the table.
  std::string pink_picture() {
    const std::string picture = session.folder() + "/Pink Wall.png";
    EXPECT_TRUE(kit::SavePixmapPNG(kit::CreatePixmap(400, 300, 0xFF000000u | kPictureColour), picture));
    return picture;
  }
  // The 400 × 300 picture's pieces, dealt over the table, show most of its 120000 pixels.
  bool pink_dealt(const std::string& name) {
    const kit::Pixmap dealt = shot_until(name, [](const kit::Pixmap& s) { return picture_pixels(s) > 60000; });
    return dealt && picture_pixels(dealt) > 60000;
  }
};

TEST_F(OwnPuzzleWindowTest, APictureDroppedOnTheWindowIsDealtIn48Pieces) {
  const std::string picture = pink_picture();
  start_on_table();
  ASSERT_EQ(picture_pixels(session.screenshot()), 0);
  ASSERT_TRUE(drop_on_window(picture)) << "the window did not take the drop";
  ASSERT_TRUE(size_question_shown());
  ASSERT_TRUE(choose_size(0));
  EXPECT_TRUE(pink_dealt("dealt.png")) << "the new pieces are not on the table";
  EXPECT_TRUE(fs::exists(own_library() + "0001pink_wall/pieces.txt"));
  EXPECT_TRUE(fs::exists(picture)) << "the dropped picture was moved";
}

// Whether every pixel of the square of side 2 × r + 1 around (x, y) shows the picture's colour, or
// none does.
bool all_picture(const kit::Pixmap& shot, int x, int y, int r) {
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx)
      if (!e2e::alike(kPictureColour, kit::ReadPixel(shot, x + dx, y + dy) & 0xFFFFFF)) return false;
  return true;
}
bool no_picture(const kit::Pixmap& shot, int x, int y, int r) {
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx)
      if (e2e::alike(kPictureColour, kit::ReadPixel(shot, x + dx, y + dy) & 0xFFFFFF)) return false;
  return true;
}

// With the focus in another program's window, a picture dropped from there (a drop leaves the
// focus where it is) is cut at the first click on a size button; and after working in the other
// window again, the first click on a piece picks it up.
TEST_F(OwnPuzzleWindowTest, AClickThatBringsTheWindowToTheFrontActs) {
  const std::string picture = pink_picture();
  start_on_table();
  const std::string game = session.window();
  const std::string other = open_other_window();
  ASSERT_NE(other, "") << "no window of another program";
  focus(other);
  ASSERT_EQ(focused(), other);
  ASSERT_TRUE(drop_on_window(picture));
  ASSERT_TRUE(size_question_shown());
  ASSERT_EQ(focused(), other) << "the drop took the focus: nothing left to test";
  ASSERT_TRUE(choose_size(0));
  ASSERT_TRUE(pink_dealt("dealt.png")) << "the first click on a size button was lost";
  EXPECT_EQ(focused(), game) << "the click did not bring the game's window to the front";

  // A point inside a piece, and a bare spot of the table to carry it to.
  focus(other);
  session.move_mouse(5, 5);
  e2e::sleep_ms(300);
  const kit::Pixmap before = session.screenshot("before_click.png");
  ASSERT_TRUE(before);
  int px = -1, py = -1, tx = -1, ty = -1;
  for (int y = 60; y < 540 && (px < 0 || tx < 0); y += 5) {
    for (int x = 60; x < 740 && (px < 0 || tx < 0); x += 5) {
      if (px < 0 && all_picture(before, x, y, 4)) px = x, py = y;
      if (tx < 0 && no_picture(before, x, y, 12)) tx = x, ty = y;
    }
  }
  ASSERT_GE(px, 0) << "no piece found";
  ASSERT_GE(tx, 0) << "no bare spot of the table";
  ASSERT_TRUE(session.click(px, py));
  e2e::sleep_ms(250);
  ASSERT_TRUE(session.move_mouse(tx, ty));
  const kit::Pixmap carried =
      shot_until("carried.png", [&](const kit::Pixmap& s) { return all_picture(s, tx, ty, 4); });
  EXPECT_TRUE(all_picture(carried, tx, ty, 4)) << "the first click did not pick the piece up";
}

// A large picture is cut while the window answers: the progress bar shows over the table; Esc
// stops the cut, leaving nothing in the library; the close button's question comes at once, over
// the progress, and Esc to it ends the game, the cut stopped and nothing left.
TEST_F(OwnPuzzleWindowTest, DuringACutTheProgressShowsAndEscOrTheCloseButtonStopsIt) {
  const std::string picture = session.folder() + "/Noise.png";
  ASSERT_TRUE(e2e::write_noise_picture(picture, 6000, 4000));
  start_on_table();

  ASSERT_TRUE(drop_on_window(picture));
  ASSERT_TRUE(size_question_shown());
  ASSERT_TRUE(choose_size(3));
  EXPECT_TRUE(e2e::progress_bar_shown(shot_until("cutting.png", e2e::progress_bar_shown)))
      << "no progress over the table";
  ASSERT_TRUE(session.key("Escape"));
  const kit::Pixmap after = shot_until("stopped.png", [](const kit::Pixmap& s) { return !e2e::progress_bar_shown(s); });
  EXPECT_FALSE(e2e::progress_bar_shown(after)) << "Esc did not stop the cut";
  EXPECT_TRUE(session.game_running());
  EXPECT_EQ(own_library_entries(), std::vector<std::string>{}) << "the stopped cut left something behind";

  ASSERT_TRUE(drop_on_window(picture));
  ASSERT_TRUE(size_question_shown());
  ASSERT_TRUE(choose_size(3));
  ASSERT_TRUE(e2e::progress_bar_shown(shot_until("cutting_again.png", e2e::progress_bar_shown)));
  ASSERT_TRUE(session.key("alt+F4"));  // the window manager's close
  const kit::Pixmap quit = kit::LoadPixmap(std::string(KOVRUNE_BUILD_DIR) + "data/images/exit.png");
  ASSERT_TRUE(quit);
  const int left = (800 - quit->width) / 2, top = (600 - quit->height) / 2;
  const auto question_shown = [&](const kit::Pixmap& s) {
    return e2e::alike(kit::ReadPixel(quit, 20, 20), kit::ReadPixel(s, left + 20, top + 20)) &&
           e2e::alike(kit::ReadPixel(quit, quit->width - 20, quit->height - 20),
                      kit::ReadPixel(s, left + quit->width - 20, top + quit->height - 20));
  };
  EXPECT_TRUE(question_shown(shot_until("asked.png", question_shown))) << "the close button's question waited";
  EXPECT_TRUE(session.game_running());
  ASSERT_TRUE(session.key("Escape"));
  int status = -1;
  ASSERT_TRUE(session.wait_exit(5000, status)) << "Esc to the question did not end the game";
  EXPECT_EQ(status, 0);
  // The cut went on under the question: stopped by the end, it left nothing; ended meanwhile, its
  // puzzle is whole. Never a work folder.
  const std::vector<std::string> remains = own_library_entries();
  EXPECT_TRUE(remains.empty() ||
              (remains == std::vector<std::string>{"0001noise"} && fs::exists(own_library() + "0001noise/source.txt")))
      << "left: " << testing::PrintToString(remains);
}

}  // namespace
