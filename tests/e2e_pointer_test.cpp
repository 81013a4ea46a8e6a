// The game's own pointer in the real window under Xvfb: no arrow left painted at the edge once the
// pointer has left the window, and the arrow where the pointer is after the window changes under
// a pointer that did not move.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <sstream>
#include <string>

#include "kit/kit.h"
#include "support/e2e_fixture.h"

namespace {

// Pixels that differ between two screenshots inside the area.
int differing(const kit::Pixmap& a, const kit::Pixmap& b, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += kit::ReadPixel(a, x, y) != kit::ReadPixel(b, x, y);
  return n;
}

class PointerWindowTest : public e2e::GameTest {
 protected:
  void SetUp() override {
    e2e::GameTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    start_on_table();
  }
  // The pointer at (x, y) in the window's pixels, and the window a moment later.
  kit::Pixmap shot_at(int x, int y, const std::string& name) {
    EXPECT_TRUE(session.move_mouse(x, y));
    e2e::sleep_ms(400);
    return session.screenshot(name);
  }
  // X and Y of an xdotool query's --shell answer.
  bool xy_of(const std::string& query, const std::string& window, int& x, int& y) {
    std::istringstream lines(session.run("xdotool " + query + " --shell " + window));
    x = y = -1;
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("X=", 0) == 0) x = std::stoi(line.substr(2));
      if (line.rfind("Y=", 0) == 0) y = std::stoi(line.substr(2));
    }
    return x >= 0 && y >= 0;
  }
  bool pointer_on_screen(int& x, int& y) { return xy_of("getmouselocation", "", x, y); }
  bool window_corner(int& x, int& y) { return xy_of("getwindowgeometry", session.window(), x, y); }
};

TEST_F(PointerWindowTest, NoArrowIsLeftAtTheEdgeThePointerCrossed) {
  const kit::Pixmap inside = shot_at(790, 300, "at_the_edge.png");
  const kit::Pixmap away = shot_at(100, 500, "away.png");
  const kit::Pixmap outside = shot_at(900, 300, "outside.png");
  ASSERT_TRUE(inside && away && outside);
  ASSERT_GT(differing(inside, away, 790, 300, 800, 324), 20) << "the arrow is drawn at the edge";
  EXPECT_EQ(differing(outside, away, 790, 300, 800, 324), 0) << "no arrow once the pointer has left";
}

// A key that changes the window under a pointer that stays where it is on the screen.
struct WindowSwitch {
  const char* key;
  int width;   // the window's width afterwards
  int scale5;  // the back buffer's scale on the window, in fifths
  int top;     // the back buffer's top on the window
  friend void PrintTo(const WindowSwitch& change, std::ostream* out) { *out << "key " << change.key; }
};

class PointerAfterSwitchTest : public PointerWindowTest, public ::testing::WithParamInterface<WindowSwitch> {};

TEST_P(PointerAfterSwitchTest, TheArrowIsWhereThePointerIs) {
  const WindowSwitch& change = GetParam();
  ASSERT_TRUE(session.move_mouse(100, 100));
  e2e::sleep_ms(300);
  ASSERT_TRUE(session.key(change.key));
  const int width = change.width;
  const kit::Pixmap switched = shot_until("switched.png", [width](const kit::Pixmap& s) { return s->width == width; });
  ASSERT_TRUE(switched);
  ASSERT_EQ(switched->width, width);
  e2e::sleep_ms(500);
  const kit::Pixmap now = session.screenshot("switched_still.png");
  // Where the pointer is in the new window (the switch may have moved either), and where the
  // arrow would stand had the game kept its old reading (100, 100) of the pointer in the back buffer.
  int wx = 0, wy = 0, px = 0, py = 0;
  ASSERT_TRUE(window_corner(wx, wy));
  ASSERT_TRUE(pointer_on_screen(px, py));
  const int rx = px - wx, ry = py - wy;
  const int sx = 100 * change.scale5 / 5, sy = change.top + 100 * change.scale5 / 5;
  ASSERT_GT(std::abs(rx - sx) + std::abs(ry - sy), 40) << "the two spots must differ for the test to tell";
  // With the pointer moved far away, the arrow's two spots show the table alone.
  const kit::Pixmap away = shot_at(width - 80, 700, "switched_away.png");
  ASSERT_TRUE(now && away);
  EXPECT_GT(differing(now, away, rx, ry, rx + 24, ry + 32), 20) << "the arrow under the pointer";
  EXPECT_EQ(differing(now, away, sx, sy, sx + 24, sy + 32), 0) << "no arrow at the stale spot";
}

INSTANTIATE_TEST_SUITE_P(Switches, PointerAfterSwitchTest,
                         ::testing::Values(WindowSwitch{"w", 1280, 8, 32},  // full screen on 1280 × 1024
                                           WindowSwitch{"f", 1024, 5, 0}),  // the large screen, a window
                         [](const auto& info) {
                           return std::string(info.param.key == std::string("w") ? "FullScreen" : "LargeScreen");
                         });

}  // namespace
