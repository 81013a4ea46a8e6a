// Turning pieces and groups with a right click, and the straightening show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/preferences.h"
#include "app/resources.h"
#include "boxes/boxes.h"
#include "kit/kit.h"
#include "model/board.h"
#include "model/puzzle_loader.h"
#include "play/rotation.h"
#include "support/puzzle_fixture.h"

namespace {

using namespace game;

// A board of square 40-pixel pieces, homes 40 pixels apart from (100, 100), every piece at home,
// loose and upright.
class TurnTest : public testing::Test {
 protected:
  void SetUp() override {
    fixture::reset_board();
    fixture::open_display();
    preferences_reset_for_test();
    gwhite = kit::LoadImage(kit::CreatePixmap(1, 1, 0xFFFFFFFFu), 0);
  }

  void load(int rows, int cols) {
    fixture::PuzzleSpec spec;
    spec.rows = rows;
    spec.cols = cols;
    spec.piece_w = 40;
    spec.piece_h = 40;
    lib_.add_puzzle("t", spec);
    ASSERT_TRUE(load_fixed("t"));
    for (int k = 1; k <= gtot; ++k) place(k, gpiece[k].x0, gpiece[k].y0);
  }

  static void place(int k, int x, int y, int a = 0) {
    gpiece[k].x = x;
    gpiece[k].y = y;
    gpiece[k].a = a;
  }

  static void group(const std::vector<int>& members, int g) {
    for (int k : members) gpiece[k].gp = g;
    if (gp_curr < g) gp_curr = g;
    align(members.front());
  }

  static void right_click_at(int x, int y) {
    g_mx = x;
    g_my = y;
    gright_click = 1;
    turn_on_right_click();
  }

  fixture::Library lib_;
};

TEST_F(TurnTest, FourRightClicksBringAPieceBackToItsFirstTurn) {
  load(1, 2);
  place(1, 300, 300, 2);
  const int seen[] = {3, 0, 1, 2};
  for (int expected : seen) {
    right_click_at(300, 300);
    EXPECT_EQ(gright_click, 0);
    EXPECT_EQ(gpiece[1].a, expected);
  }
  EXPECT_EQ(gpiece[1].x, 300);
}

TEST_F(TurnTest, RightClickOnEmptyTableIsUsedUpAndTurnsNothing) {
  load(1, 2);
  place(1, 300, 300);
  right_click_at(500, 500);
  EXPECT_EQ(gright_click, 0);
  g_mx = 300;
  g_my = 300;
  turn_on_right_click();
  EXPECT_EQ(gpiece[1].a, 0);
}

TEST_F(TurnTest, TwoByTwoBlockTurnsAboutThePieceClicked) {
  load(2, 2);
  group({1, 2, 3, 4}, 1);
  place(1, 300, 300);
  align(1);
  right_click_at(300, 300);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(gpiece[k].a, 1) << k;
  EXPECT_EQ(gpiece[1].x, 300);
  EXPECT_EQ(gpiece[1].y, 300);
  EXPECT_EQ(gpiece[2].x, 300);  // the top-right piece now lies below the top-left one
  EXPECT_EQ(gpiece[2].y, 340);
  EXPECT_EQ(gpiece[3].x, 260);  // the bottom-left one to its left
  EXPECT_EQ(gpiece[3].y, 300);
  EXPECT_EQ(gpiece[4].x, 260);
  EXPECT_EQ(gpiece[4].y, 340);
}

TEST_F(TurnTest, LShapedGroupStandsUprightAboutItsMissingMiddleCell) {
  // Left column and bottom row of a 3 × 3 grid; the middle cell, piece 5, is in another group.
  load(3, 3);
  group({1, 4, 7, 8, 9}, 2);
  place(1, 300, 300, 1);
  align(1);
  group({5, 6}, 4);
  place(5, 600, 100, 2);
  align(5);
  const piece_type five = gpiece[5], six = gpiece[6];

  unrotate_gp(2);

  // As a member, cell 5 would have lain at (260, 340) in the turned group; the upright group
  // stands around that place.
  const int expected[][3] = {{1, 220, 300}, {4, 220, 340}, {7, 220, 380}, {8, 260, 380}, {9, 300, 380}};
  for (const auto& e : expected) {
    EXPECT_EQ(gpiece[e[0]].a, 0) << e[0];
    EXPECT_EQ(gpiece[e[0]].x, e[1]) << e[0];
    EXPECT_EQ(gpiece[e[0]].y, e[2]) << e[0];
  }
  for (const auto& [k, before] : {std::pair{5, five}, std::pair{6, six}}) {
    EXPECT_EQ(gpiece[k].x, before.x) << k;
    EXPECT_EQ(gpiece[k].y, before.y) << k;
    EXPECT_EQ(gpiece[k].a, before.a) << k;
    EXPECT_EQ(gpiece[k].gp, 4) << k;
  }
}

TEST_F(TurnTest, PivotOffTheTableIsBroughtTwentyPixelsInside) {
  struct Case {
    int x, y, want_x, want_y;
  };
  const Case cases[] = {
      {-40, 300, 20, 300}, {900, 300, 780, 300}, {300, -5, 300, 20}, {300, 650, 300, 580}, {800, 600, 800, 600},
  };
  load(1, 2);
  for (const Case& c : cases) {
    group({1, 2}, 1);  // the middle cell of a 1 × 2 group is piece 1
    place(1, c.x, c.y, 1);
    align(1);
    unrotate_gp(1);
    EXPECT_EQ(gpiece[1].x, c.want_x) << c.x << ", " << c.y;
    EXPECT_EQ(gpiece[1].y, c.want_y) << c.x << ", " << c.y;
    EXPECT_EQ(gpiece[2].x, c.want_x + 40);
    EXPECT_EQ(gpiece[2].a, 0);
  }
}

TEST_F(TurnTest, StraighteningShowsEverythingTurnsGroupsThenOneLoosePiecePerPass) {
  load(1, 4);
  group({1, 2}, 1);
  place(1, 300, 300, 3);
  align(1);
  place(3, 500, 300, 2);
  place(4, 600, 300, 0);
  gpiece[3].visible = 0;
  gbox_vis[2] = 0;
  group_vis = 0;
  gunrotate_state = 1;

  unrotate();
  EXPECT_EQ(gunrotate_state, 2);
  EXPECT_EQ(gpiece[1].a, 0);
  EXPECT_EQ(gpiece[2].x, 340) << "the group stands upright about its middle piece";
  EXPECT_EQ(gpiece[3].a, 2) << "loose pieces wait for their pass";
  EXPECT_EQ(gpiece[3].visible, 1);
  EXPECT_EQ(gbox_vis[2], 1);
  EXPECT_EQ(group_vis, 1);

  unrotate();
  EXPECT_EQ(gpiece[3].a, 0);
  EXPECT_EQ(gpiece[3].x, 500);
  EXPECT_EQ(gunrotate_state, 2);
  unrotate();
  EXPECT_EQ(gunrotate_state, 3);
  unrotate();
  EXPECT_EQ(gunrotate_state, 4);
}

TEST_F(TurnTest, ClickDuringTheShowStandsEverythingUprightAtOnce) {
  load(1, 4);
  for (int k = 1; k <= 4; ++k) gpiece[k].a = k % 4;
  gunrotate_state = 1;
  unrotate();
  gleft_click = 1;
  unrotate();
  EXPECT_EQ(gleft_click, 0);
  EXPECT_EQ(gunrotate_state, 4);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(gpiece[k].a, 0) << k;
}

TEST_F(TurnTest, ClickBeforeTheFirstPassStillTurnsGroupsAsWholes) {
  load(1, 3);
  group({1, 2}, 1);
  place(1, 300, 300, 1);
  align(1);
  gunrotate_i = 1;
  gunrotate_state = 1;
  gleft_click = 1;
  unrotate();
  EXPECT_EQ(gunrotate_state, 4);
  EXPECT_EQ(gpiece[2].a, 0);
  EXPECT_EQ(gpiece[2].x, gpiece[1].x + 40) << "the group stays rigid";
  EXPECT_EQ(gpiece[2].y, gpiece[1].y);
}

}  // namespace
