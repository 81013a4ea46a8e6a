// Play in the real game under Xvfb, driven by xdotool: the easy deal lays ten loose pieces in a
// column at x = 850; they are told apart by comparing the screenshot with the piece pictures,
// turned with a right click, carried home, joined, and the finished puzzle starts its show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "kit/kit.h"
#include "support/e2e_fixture.h"

namespace {

using e2e::Piece;
using e2e::share_shown;

constexpr int kColumnX = 850;
constexpr int kLoose = 10;

int slot_y(int i) { return 30 + 75 * i; }

// Share of every piece's pixels shown at home: 1 when the picture is assembled.
double share_assembled(const kit::Pixmap& shot, const std::vector<Piece>& pieces) {
  double sum = 0;
  for (int k = 1; k < int(pieces.size()); ++k) sum += share_shown(shot, pieces[k], pieces[k].x0, pieces[k].y0);
  return sum / (pieces.size() - 1);
}

class PlayWindowTest : public e2e::GameTest {
 protected:
  void SetUp() override {
    e2e::GameTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    start_on_table();
  }

  // The same with the game's pointer out of the way.
  kit::Pixmap shot(const std::string& name, const std::function<bool(const kit::Pixmap&)>& seen,
                   int timeout_ms = 5000) {
    session.move_mouse(1015, 760);
    e2e::sleep_ms(300);
    return shot_until(name, seen, timeout_ms);
  }

  void click(int x, int y, int button = 1) {
    ASSERT_TRUE(session.click(x, y, button));
    e2e::sleep_ms(250);
  }

  void move(int x, int y) {
    ASSERT_TRUE(session.move_mouse(x, y));
    e2e::sleep_ms(250);
  }

  // Clicks slot i of the column and carries what it picked up to empty table, where the carried
  // piece is drawn on top of everything. The pieces of the column overlap, so the click may
  // catch the tab of the piece below: dy is then the carried piece's centre minus the pointer.
  // Returns the piece carried, 0 for none.
  int carry_from_column(int i, int& dy) {
    click(kColumnX, slot_y(i));
    move(kParkX, kParkY);
    int carried = 0;
    shot_until(
        "carried_from_slot.png", [&](const kit::Pixmap& s) { return (carried = parked(s, dy)) != 0; }, 2000);
    return carried;
  }

  // The piece not yet placed that the screenshot shows at the parking place, a slot either way.
  int parked(const kit::Pixmap& s, int& dy) {
    for (int k = 1; k < int(pieces.size()); ++k) {
      if (placed.count(k)) continue;
      for (int d : {0, 75, -75}) {
        if (share_shown(s, pieces[k], kParkX, kParkY + d) > 0.9) {
          dy = d;
          return k;
        }
      }
    }
    return 0;
  }

  // Puts the carried piece k down at its home.
  void drop_home(int k, int dy) {
    click(pieces[k].x0, pieces[k].y0 - dy);
    placed.insert(k);
  }

  // A piece put down at home and a piece next to it that the shot shows at its own home; zeros
  // when no piece put down has such a neighbour.
  std::pair<int, int> next_to_assembled(const kit::Pixmap& shot) {
    for (int k : placed) {
      for (int n = 1; n < int(pieces.size()); ++n) {
        const int apart = std::abs(pieces[n].row - pieces[k].row) + std::abs(pieces[n].col - pieces[k].col);
        if (apart == 1 && share_shown(shot, pieces[n], pieces[n].x0, pieces[n].y0) > 0.95) return {k, n};
      }
    }
    return {0, 0};
  }

  static constexpr int kParkX = 965, kParkY = 380;
  std::set<int> placed;
};

TEST_F(PlayWindowTest, EasyDealTurnJoinCarryTogetherAndFinish) {
  ASSERT_TRUE(session.key("v"));
  ASSERT_TRUE(session.key("y"));  // yes to the easy deal's question
  int w = 0, h = 0;
  for (int waited = 0; waited < 5000 && w != 1024; waited += 200) {
    e2e::sleep_ms(200);
    ASSERT_TRUE(session.window_size(w, h));
  }
  ASSERT_EQ(w, 1024) << "the easy deal plays in the large mode";
  // All but ten pieces lie assembled at home.
  const auto assembled_part = [&](const kit::Pixmap& s) { return share_assembled(s, pieces) > 0.5; };
  const kit::Pixmap dealt = shot("dealt.png", assembled_part);
  ASSERT_TRUE(dealt);

  // The first loose piece, carried: a right click turns it a quarter turn clockwise about its
  // centre, and three more bring it upright again.
  int dy = 0;
  const int first = carry_from_column(0, dy);
  ASSERT_NE(first, 0) << "the click on the column picked up a piece";
  click(kParkX, kParkY, 3);
  const kit::Pixmap turned = shot_until(
      "turned.png", [&](const kit::Pixmap& s) { return share_shown(s, pieces[first], kParkX, kParkY + dy, 1) > 0.9; });
  const double turned_share = share_shown(turned, pieces[first], kParkX, kParkY + dy, 1);
  EXPECT_GT(turned_share, 0.9);
  EXPECT_GT(turned_share, share_shown(turned, pieces[first], kParkX, kParkY + dy, 0));
  for (int i = 0; i < 3; ++i) click(kParkX, kParkY, 3);

  // Put down at home next to the assembled part, a piece joins it: picked up again, the whole
  // part comes along. The deal may have left every neighbour of the first piece loose too; then
  // more pieces are brought home until one lies next to the assembled part.
  drop_home(first, dy);
  int joined = 0, other = 0;
  std::tie(joined, other) = next_to_assembled(dealt);
  for (int i = 1; joined == 0 && i < kLoose; ++i) {
    const int k = carry_from_column(i, dy);
    if (k != 0) drop_home(k, dy);
    std::tie(joined, other) = next_to_assembled(dealt);
  }
  ASSERT_NE(joined, 0) << "a piece put down next to the assembled part";
  const Piece& p = pieces[joined];
  click(p.x0, p.y0);
  move(p.x0 + 37, p.y0 + 23);
  const kit::Pixmap carried = shot_until("carried_together.png", [&](const kit::Pixmap& s) {
    return share_shown(s, p, p.x0 + 37, p.y0 + 23) > 0.9 &&
           share_shown(s, pieces[other], pieces[other].x0 + 37, pieces[other].y0 + 23) > 0.9;
  });
  EXPECT_GT(share_shown(carried, p, p.x0 + 37, p.y0 + 23), 0.9);
  EXPECT_GT(share_shown(carried, pieces[other], pieces[other].x0 + 37, pieces[other].y0 + 23), 0.9)
      << "piece " << other << " moves with piece " << joined << " that joined it";
  click(p.x0, p.y0);  // back home

  // The rest home; the last join finishes the puzzle and its show begins.
  for (int round = 0; round < 3 && int(placed.size()) < kLoose; ++round) {
    for (int i = 0; i < kLoose && int(placed.size()) < kLoose; ++i) {
      const int k = carry_from_column(i, dy);
      if (k != 0) drop_home(k, dy);
    }
  }
  ASSERT_EQ(int(placed.size()), kLoose);
  const kit::Pixmap early = shot_until(
      "show_early.png", [&](const kit::Pixmap& s) { return share_assembled(s, pieces) < 0.6; }, 3000);
  e2e::sleep_ms(400);
  const kit::Pixmap later = session.screenshot("show_later.png");
  ASSERT_TRUE(early && later);
  EXPECT_LT(share_assembled(early, pieces), 0.6) << "the show deals the pieces out again";
  long moved = 0;
  for (int y = 0; y < 600; y += 3) {
    for (int x = 0; x < 800; x += 3) moved += kit::ReadPixel(early, x, y) != kit::ReadPixel(later, x, y);
  }
  EXPECT_GT(moved, 1000) << "and glides them home";
  const auto whole = [&](const kit::Pixmap& s) { return share_assembled(s, pieces) > 0.9; };
  EXPECT_GT(share_assembled(shot("show_end.png", whole, 20000), pieces), 0.9) << "ending on the assembled picture";
  EXPECT_TRUE(session.game_running());
}

// Where the table lands in a window of w × h: as large as fits, aspect kept, centred, as the
// game letterboxes it; table pixels map to window pixels through it as the game maps the pointer.
struct Letterbox {
  int table_w = 800, table_h = 600;
  int w = 800, h = 600;
  double scale() const { return std::min(double(w) / table_w, double(h) / table_h); }
  // The window pixel at the middle of table pixel (x, y).
  std::pair<int, int> to_window(int x, int y) const {
    const double s = scale();
    return {int((w - table_w * s) / 2 + (x + 0.5) * s), int((h - table_h * s) / 2 + (y + 0.5) * s)};
  }
  // The screenshot of the window read back in table pixels, each from its middle.
  kit::Pixmap table_pixels(const kit::Pixmap& shot) const {
    kit::Pixmap table = kit::CreatePixmap(table_w, table_h, 0);
    for (int y = 0; y < table_h; ++y) {
      for (int x = 0; x < table_w; ++x) {
        const auto [wx, wy] = to_window(x, y);
        kit::WritePixel(table, x, y, kit::ReadPixel(shot, wx, wy));
      }
    }
    return table;
  }
};

// A click on the first piece of the easy deal's column picks up the piece drawn there, and the
// piece goes with the pointer. The column's pieces overlap, so the pixels around the pointer may
// belong to several pieces: those that the pick took away (they differ before the click and after
// the move) must be found again around the pointer's new place, in the same place relative to it.
// Read back in table pixels; a scaled window rounds the pointer to a table pixel on the way in and
// each table pixel to a window pixel on the way out, so a pixel counts as found within two pixels
// of its place.
void expect_click_carries_the_piece_under_it(e2e::XvfbSession& session, const Letterbox& box) {
  const int x = kColumnX, y = slot_y(1);
  const auto [sx, sy] = box.to_window(x, y);
  ASSERT_TRUE(session.move_mouse(sx, sy));
  e2e::sleep_ms(300);
  const kit::Pixmap before = session.screenshot("before_pick.png");
  ASSERT_TRUE(session.click(sx, sy));
  e2e::sleep_ms(250);
  const int to_x = 965, to_y = 380;
  const auto [px, py] = box.to_window(to_x, to_y);
  ASSERT_TRUE(session.move_mouse(px, py));
  e2e::sleep_ms(400);
  const kit::Pixmap after = session.screenshot("after_pick.png");
  ASSERT_TRUE(before && after);
  const kit::Pixmap table_before = box.table_pixels(before), table_after = box.table_pixels(after);
  const auto found_near = [&](uint32_t colour, int ax, int ay) {
    for (int oy = -2; oy <= 2; ++oy) {
      for (int ox = -2; ox <= 2; ++ox) {
        if (e2e::alike(colour, kit::ReadPixel(table_after, ax + ox, ay + oy))) return true;
      }
    }
    return false;
  };
  int taken = 0, followed = 0;
  for (int dy = -30; dy <= 30; ++dy) {
    for (int dx = -30; dx <= 30; ++dx) {
      if (dx >= -2 && dx <= 24 && dy >= -2 && dy <= 30) continue;  // the game's arrow in the first shot
      const uint32_t was = kit::ReadPixel(table_before, x + dx, y + dy);
      if (e2e::alike(was, kit::ReadPixel(table_after, x + dx, y + dy))) continue;
      ++taken;
      followed += found_near(was, to_x + dx, to_y + dy);
    }
  }
  EXPECT_GT(taken, 300) << "the click picked a piece up";
  EXPECT_GT(followed, taken * 19 / 20);
}

// A desktop too small for the large window with its frame.
class SmallDesktopTest : public e2e::GameTest {
 protected:
  SmallDesktopTest() : GameTest(900, 700) {}
};

TEST_F(SmallDesktopTest, LargeWindowIsScaledToFitAndAClickPicksThePieceUnderIt) {
  ASSERT_TRUE(session.start_game());
  ASSERT_NE(session.find_window(e2e::kTitle, 20000), "") << session.game_stderr();
  e2e::sleep_ms(800);
  ASSERT_TRUE(session.click(790, 590));  // cuts the opening show short
  e2e::sleep_ms(400);
  ASSERT_TRUE(session.key("v"));  // the easy deal plays in the large mode
  ASSERT_TRUE(session.key("y"));
  int w = 800, h = 600;
  for (int waited = 0; waited < 5000 && w == 800; waited += 200) {
    e2e::sleep_ms(200);
    ASSERT_TRUE(session.window_size(w, h));
  }
  EXPECT_LT(w, 900) << "1024 x 768 and a frame do not fit: the window is scaled down";
  EXPECT_LT(h, 700);
  EXPECT_NEAR(double(w) / h, 1024.0 / 768, 0.01);
  const std::string at = session.run("/usr/bin/xdotool getwindowgeometry --shell " + session.window());
  auto value = [&](const std::string& name) { return std::atoi(at.c_str() + at.find(name + "=") + name.size() + 1); };
  EXPECT_GT(value("Y"), 0) << "room above the window for its title bar: " << at;
  EXPECT_GE(value("X"), 0) << at;
  EXPECT_LE(value("X") + w, 900) << at;
  EXPECT_LE(value("Y") + h, 700) << at;
  e2e::sleep_ms(1000);
  expect_click_carries_the_piece_under_it(session, {1024, 768, w, h});
  EXPECT_TRUE(session.game_running());
}

// A desktop with room for the small window twice over, where the player resizes the window
// through the window manager.
class LargeDesktopTest : public e2e::GameTest {
 protected:
  LargeDesktopTest() : GameTest(1800, 1400) {}
  // Waits until the window is width × height; false after timeout_ms.
  bool window_becomes(int width, int height, int timeout_ms = 5000) {
    int w = 0, h = 0;
    for (int waited = 0; waited <= timeout_ms; waited += 100) {
      if (session.window_size(w, h) && w == width && h == height) return true;
      e2e::sleep_ms(100);
    }
    ADD_FAILURE() << "the window is " << w << " x " << h << ", not " << width << " x " << height;
    return false;
  }
};

TEST_F(LargeDesktopTest, WindowOpensTwiceAsLargeSharpAndKeepsTheSizeThePlayerGivesIt) {
  start_on_table();
  ASSERT_TRUE(window_becomes(1600, 1200, 0));
  const Letterbox twice = {800, 600, 1600, 1200};
  const auto assembled_twice = [&](const kit::Pixmap& s) {
    return share_assembled(twice.table_pixels(s), pieces) > 0.9;
  };
  const kit::Pixmap shot = shot_until("twice.png", assembled_twice);
  ASSERT_TRUE(shot);
  EXPECT_TRUE(assembled_twice(shot));
  long squares = 0, sharp = 0;
  for (int y = 0; y + 1 < 1200; y += 2) {
    for (int x = 0; x + 1 < 1600; x += 2) {
      const uint32_t p = kit::ReadPixel(shot, x, y);
      ++squares;
      sharp += p == kit::ReadPixel(shot, x + 1, y) && p == kit::ReadPixel(shot, x, y + 1) &&
               p == kit::ReadPixel(shot, x + 1, y + 1);
    }
  }
  EXPECT_EQ(sharp, squares) << "each table pixel is two by two window pixels of its colour";

  session.run("/usr/bin/xdotool windowsize " + session.window() + " 1200 900");
  ASSERT_TRUE(window_becomes(1200, 900)) << "the window can be resized";
  const Letterbox resized = {800, 600, 1200, 900};
  const auto assembled = [&](const kit::Pixmap& s) { return share_assembled(resized.table_pixels(s), pieces) > 0.9; };
  EXPECT_TRUE(assembled(shot_until("resized.png", assembled))) << "the table drawn half as large again, whole";

  ASSERT_TRUE(session.key("v"));  // the easy deal switches to the large mode: the window keeps its size
  ASSERT_TRUE(session.key("y"));
  e2e::sleep_ms(1500);
  ASSERT_TRUE(window_becomes(1200, 900, 0));
  expect_click_carries_the_piece_under_it(session, {1024, 768, 1200, 900});

  // Full screen and back: the player's size again.
  session.click(10, 10);  // puts the piece down
  ASSERT_TRUE(session.key("w"));
  ASSERT_TRUE(window_becomes(1800, 1400));
  ASSERT_TRUE(session.key("w"));
  EXPECT_TRUE(window_becomes(1200, 900));
  EXPECT_TRUE(session.game_running());
}

TEST_F(PlayWindowTest, EscTwiceOnTheTableEndsTheGame) {
  ASSERT_TRUE(session.key("Escape"));
  e2e::sleep_ms(400);
  EXPECT_TRUE(session.game_running()) << "the first Esc only asks";
  ASSERT_TRUE(session.key("Escape"));
  int status = -1;
  ASSERT_TRUE(session.wait_exit(5000, status)) << "still running after the second Esc";
  EXPECT_EQ(status, 0);
}

}  // namespace
