// Picking, carrying, stacking and joining pieces on the table, and completion.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/preferences.h"
#include "app/resources.h"
#include "app/startup.h"
#include "boxes/tidy.h"
#include "kit/kit.h"
#include "model/board.h"
#include "model/puzzle_loader.h"
#include "play/joining.h"
#include "play/picking.h"
#include "play/rotation.h"
#include "support/puzzle_fixture.h"

namespace {

using namespace game;

// A 40 × 40 picture of one colour with the given part left black (transparent).
kit::Pixmap picture_without(std::function<bool(int x, int y)> transparent) {
  kit::Pixmap p = kit::CreatePixmap(40, 40, 0xFF000000u);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      if (!transparent(x, y)) kit::WritePixel(p, x, y, 0xFF20A040u);
    }
  }
  return p;
}

// A board of square 40-pixel pieces, homes 40 pixels apart from (100, 100), every piece at home,
// loose and upright; the probe is a one-pixel white picture.
class TableTest : public testing::Test {
 protected:
  void SetUp() override {
    fixture::reset_board();
    fixture::open_display();
    preferences_reset_for_test();
    gdata = KOVRUNE_TEST_DATA;
    if (gdata.back() != '/') gdata += '/';
    gwhite = kit::LoadImage(kit::CreatePixmap(1, 1, 0xFFFFFFFFu), 0);
    gstate = "jigsaw";
    gpop = "";
    gtidy = tidy_type{};
    kit::TakePlayedSounds();
  }

  void load(int rows, int cols, std::function<kit::Pixmap(int)> picture = {}) {
    fixture::PuzzleSpec spec;
    spec.rows = rows;
    spec.cols = cols;
    spec.piece_w = 40;
    spec.piece_h = 40;
    spec.picture = picture;
    lib_.add_puzzle("t", spec);
    ASSERT_TRUE(load_fixed("t"));
    for (int k = 1; k <= gtot; ++k) place(k, gpiece[k].x0, gpiece[k].y0);
  }

  static void place(int k, int x, int y, int a = 0) {
    gpiece[k].x = x;
    gpiece[k].y = y;
    gpiece[k].a = a;
  }

  // Puts the pieces into group g laid out around the first of them.
  static void group(const std::vector<int>& members, int g) {
    for (int k : members) gpiece[k].gp = g;
    if (gp_curr < g) gp_curr = g;
    align(members.front());
  }

  static void point(int x, int y) {
    g_mx = x;
    g_my = y;
  }

  static int clicks() {
    int n = 0;
    for (const std::string& s : kit::TakePlayedSounds()) n += s == "click.wav";
    return n;
  }

  fixture::Library lib_;
};

// ---------------------------------------------------------------- finding and picking

TEST_F(TableTest, ClickOnOverlapPicksThePieceDrawnOnTop) {
  load(1, 2);
  place(1, 300, 300);
  place(2, 310, 300);
  point(305, 300);
  EXPECT_EQ(which(), 2);

  gleft_click = 1;
  jigsaw_left_click();
  EXPECT_EQ(gmov, 2);
  EXPECT_EQ(gleft_click, 0);
  EXPECT_EQ(gmdx, -5);
  EXPECT_EQ(gmdy, 0);

  move_one_to_top(1);
  EXPECT_EQ(which(), 1);
}

TEST_F(TableTest, TransparentCornerLetsTheClickThroughToWhatLiesBeneath) {
  load(1, 2, [](int k) {
    return picture_without([k](int x, int y) { return k == 2 && x < 20 && y < 20; });
  });
  place(1, 300, 300);
  place(2, 300, 300);
  point(285, 285);  // the top piece's transparent quarter
  EXPECT_EQ(which(), 1);
  gpiece[1].visible = 0;
  EXPECT_EQ(which(), 0);
  point(315, 315);
  EXPECT_EQ(which(), 2);
}

TEST_F(TableTest, TurnedPieceIsHitWhereItsTurnedShapeLies) {
  // Only the left half of the picture is opaque; each turn carries that half clockwise round.
  load(1, 1, [](int) { return picture_without([](int x, int) { return x >= 20; }); });
  struct Case {
    int a, dx, dy, hit;
  };
  const Case cases[] = {
      {0, -10, -10, 1}, {0, 10, -10, 0},  {1, 10, -10, 1}, {1, 10, 10, 0},
      {2, 10, 10, 1},   {2, -10, 10, 0},  {3, -10, 10, 1}, {3, -10, -10, 0},
  };
  for (const Case& c : cases) {
    place(1, 300, 300, c.a);
    point(300 + c.dx, 300 + c.dy);
    EXPECT_EQ(mouse_on_piece(1), c.hit) << "turn " << c.a << " at " << c.dx << ", " << c.dy;
  }
  EXPECT_EQ(kit::GetRotation(), 0.0f);
}

TEST_F(TableTest, PickingAMemberRaisesItsGroupInOrderOfNumber) {
  load(3, 4);
  group({3, 7, 12}, 5);
  point(gpiece[7].x, gpiece[7].y);
  gtidy.k = 4;
  gleft_click = 1;
  jigsaw_left_click();
  EXPECT_EQ(gmov, 7);
  EXPECT_EQ(gtidy.k, 0);
  const std::vector<int> order(gz + 1, gz + 13);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 4, 5, 6, 8, 9, 10, 11, 3, 7, 12}));
}

TEST_F(TableTest, AssembledUprightPuzzleCannotBePickedApart) {
  load(2, 2);
  group({1, 2, 3, 4}, 1);
  point(gpiece[4].x, gpiece[4].y);
  gleft_click = 1;
  jigsaw_left_click();
  EXPECT_EQ(gmov, 0);
  EXPECT_EQ(gleft_click, 1) << "the click stays for the main loop";

  gpiece[1].a = 1;  // turned, the same picture is not finished
  align(1);
  point(gpiece[4].x, gpiece[4].y);
  jigsaw_left_click();
  EXPECT_EQ(gmov, 4);
}

TEST_F(TableTest, CarriedGroupFollowsThePointerRigidlyAndSwingsAboutTheHeldPiece) {
  load(2, 2);
  group({1, 2, 4}, 3);
  point(gpiece[2].x + 5, gpiece[2].y - 3);
  gleft_click = 1;
  jigsaw_left_click();
  ASSERT_EQ(gmov, 2);

  point(400, 400);
  carry_update();
  EXPECT_EQ(gpiece[2].x, 395);
  EXPECT_EQ(gpiece[2].y, 403);
  EXPECT_EQ(gpiece[1].x, 355);
  EXPECT_EQ(gpiece[4].y, 443);

  // Another piece under the pointer does not matter: the carried one turns.
  place(3, 400, 400);
  gright_click = 1;
  turn_on_right_click();
  EXPECT_EQ(gright_click, 0);
  EXPECT_EQ(gpiece[3].a, 0);
  EXPECT_EQ(gpiece[2].a, 1);
  EXPECT_EQ(gpiece[2].x, 395);  // the held piece stays under the pointer
  EXPECT_EQ(gpiece[1].x, 395);  // its western neighbour now lies above it
  EXPECT_EQ(gpiece[1].y, 363);
  EXPECT_EQ(gpiece[4].x, 355);  // its southern neighbour to its left
  EXPECT_EQ(gpiece[4].y, 403);

  point(200, 250);
  carry_update();
  EXPECT_EQ(gpiece[2].x, 195);
  EXPECT_EQ(gpiece[1].x, 195);
  EXPECT_EQ(gpiece[1].y, 213);
  EXPECT_EQ(gpiece[4].a, 1);
}

TEST_F(TableTest, CarriedPieceIsDrawnAndShownEvenAfterBeingHidden) {
  load(1, 2);
  place(1, 300, 300);
  gmov = 1;
  gpiece[1].visible = 0;
  jigsaw();
  EXPECT_EQ(gpiece[1].visible, 1);
  const kit::Pixmap screen = kit::GrabScreen();
  const uint32_t c = kit::ReadPixel(screen, 300, 300) & 0xFFFFFF;
  EXPECT_EQ(c, fixture::default_colour(1));
}

TEST_F(TableTest, ClickWhileCarryingDropsThePieceEvenOverTheSwatch) {
  load(1, 2);
  gswatch_px = kit::CreatePixmap(60, 40, 0xFF112233u);
  gswatch_visible = 1;
  gred = 1;
  point(gswatch_x + 5, gswatch_y + 5);
  place(1, g_mx, g_my);
  gmov = 1;
  gleft_click = 1;
  jigsaw();
  EXPECT_EQ(gmov, 0);
  EXPECT_EQ(gleft_click, 0);
  EXPECT_EQ(gred, 1);
  gswatch_visible = 0;
}

TEST_F(TableTest, PreviewPictureIsCarriedLikeAPieceButAlwaysAfterTheCarriedPiece) {
  load(1, 2);
  ASSERT_TRUE(gpic_img);
  gpic_visible = 1;
  gpic_x = 10;
  gpic_y = 10;
  kit::MoveMouse(20, 25);
  point(20, 25);
  gleft_click = 1;
  jigsaw();
  EXPECT_EQ(gpic_carrying, 1);
  EXPECT_EQ(gleft_click, 0);

  // A piece picked up meanwhile is put down first, the picture with the next click.
  point(gpiece[1].x, gpiece[1].y);
  kit::MoveMouse(g_mx, g_my);
  gleft_click = 1;
  jigsaw();
  ASSERT_EQ(gmov, 1);
  point(300, 400);
  kit::MoveMouse(300, 400);
  carry_update();
  EXPECT_EQ(gpic_x, 290);
  EXPECT_EQ(gpic_y, 385);
  EXPECT_EQ(gpiece[1].x, 300);
  gleft_click = 1;
  jigsaw();
  EXPECT_EQ(gmov, 0);
  EXPECT_EQ(gpic_carrying, 1);
  gleft_click = 1;
  jigsaw();
  EXPECT_EQ(gpic_carrying, 0);
  EXPECT_EQ(gpic_x, 290);
}

TEST_F(TableTest, SwatchReadsItsLastPixelButNotOnePast) {
  gswatch_px = kit::CreatePixmap(4, 3, 0xFF000000u);
  kit::WritePixel(gswatch_px, 3, 2, 0xFF102030u);
  gswatch_visible = 1;
  point(gswatch_x + 3, gswatch_y + 2);
  gleft_click = 1;
  swatch();
  EXPECT_EQ(gleft_click, 0);
  EXPECT_EQ(gred, 0x10);
  EXPECT_EQ(green, 0x20);
  EXPECT_EQ(gblue, 0x30);

  for (const auto& [x, y] : {std::pair{4, 2}, std::pair{3, 3}, std::pair{-1, 0}}) {
    point(gswatch_x + x, gswatch_y + y);
    gleft_click = 1;
    swatch();
    EXPECT_EQ(gleft_click, 1) << x << ", " << y;
  }
  gswatch_visible = 0;
}

// ---------------------------------------------------------------- through the main loop

// Events as the player makes them, each followed by real passes of the main loop.
class LoopTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    set_end_for_test(false);
    gstart = 0;
    gmouse_visible = 1;
    gcontrol = 0;
    kit::FlushEvents();
  }
  void TearDown() override {
    kit::FlushEvents();
    set_end_for_test(true);
  }
  static void passes(int n) {
    for (int i = 0; i < n; ++i) main_pass();
  }
  static void move_to(int x, int y) {
    kit::PostMouseMove(x, y);
    passes(2);
  }
  static void press_button(int button) {
    kit::PostMouseButton(button, true);
    kit::PostMouseButton(button, false);
    passes(3);
  }
};

TEST_F(LoopTest, PickedPieceFollowsThePointerJoinsOnDropAndThenMovesWithItsPartner) {
  load(1, 3);
  place(1, 300, 300);
  place(2, 500, 300);
  place(3, 600, 500);
  move_to(505, 305);
  press_button(1);
  ASSERT_EQ(gmov, 2);
  move_to(346, 308);
  EXPECT_EQ(gpiece[2].x, 341);
  EXPECT_EQ(gpiece[2].y, 303);
  press_button(1);
  EXPECT_EQ(gmov, 0);
  EXPECT_NE(gpiece[1].gp, 0);
  EXPECT_EQ(gpiece[1].gp, gpiece[2].gp);
  EXPECT_EQ(gpiece[1].x, 301) << "the partner was pulled into line";

  move_to(301, 303);
  press_button(1);
  ASSERT_EQ(gmov, 1);
  move_to(201, 203);
  EXPECT_EQ(gpiece[1].x, 201);
  EXPECT_EQ(gpiece[2].x, 241);
  EXPECT_EQ(gpiece[2].y, 203);
}

TEST_F(LoopTest, ControlWithALeftClickTurnsLikeARightClick) {
  load(1, 2);
  place(1, 300, 300);
  move_to(300, 300);
  kit::PostKey(kit::KEY_LCONTROL, true);
  passes(1);
  press_button(1);
  EXPECT_EQ(gpiece[1].a, 1);
  EXPECT_EQ(gmov, 0);
  kit::PostKey(kit::KEY_LCONTROL, false);
  passes(1);
  press_button(2);
  EXPECT_EQ(gpiece[1].a, 2);
  press_button(1);
  EXPECT_EQ(gmov, 1) << "without Control a left click picks up";
}

TEST_F(LoopTest, ClickWhileAPopUpIsOnShowOnlyClosesIt) {
  load(1, 2);
  place(1, 300, 300);
  move_to(300, 300);
  gpop = "R";
  press_button(1);
  EXPECT_EQ(gpop, "");
  EXPECT_EQ(gmov, 0);
  press_button(1);
  EXPECT_EQ(gmov, 1);
}

// ---------------------------------------------------------------- joining

TEST_F(TableTest, DropJoinsANeighbourLessThanTenPixelsOut) {
  struct Case {
    int a, dx, dy, joins;
  };
  const Case cases[] = {
      {0, 9, 9, 1},  {0, -9, -9, 1}, {0, 10, 0, 0}, {0, 0, 10, 0},
      {0, 0, -10, 0}, {1, 9, -9, 1},  {1, 10, 0, 0}, {3, -9, 9, 1},
  };
  for (const Case& c : cases) {
    fixture::reset_board();
    load(1, 2);
    place(1, 300, 300, c.a);
    int ex = 40, ey = 0;  // piece 2's home offset from piece 1, turned like the pieces
    turn_offset(c.a, ex, ey);
    place(2, 300 + ex + c.dx, 300 + ey + c.dy, c.a);
    gmov = 2;
    process();
    const std::string label = "turn " + std::to_string(c.a) + " off by " + std::to_string(c.dx) +
                              ", " + std::to_string(c.dy);
    EXPECT_EQ(gpiece[2].gp != 0, c.joins == 1) << label;
    EXPECT_EQ(gpiece[1].gp, gpiece[2].gp) << label;
    EXPECT_EQ(clicks(), c.joins) << label;
    EXPECT_EQ(gpiece[2].x, 300 + ex + c.dx) << "the held piece stays put; " << label;
    if (c.joins) {
      EXPECT_EQ(gpiece[1].x, 300 + c.dx) << "the partner jumps into line; " << label;
      EXPECT_EQ(gpiece[1].y, 300 + c.dy) << label;
      EXPECT_EQ(gp_curr, 1) << label;
    }
  }
}

TEST_F(TableTest, TurnedOrHiddenNeighbourNeverJoins) {
  struct Case {
    int a1, visible1;
  };
  for (const Case& c : {Case{1, 1}, Case{2, 1}, Case{0, 0}}) {
    fixture::reset_board();
    load(1, 2);
    place(1, 300, 300, c.a1);
    gpiece[1].visible = c.visible1;
    place(2, 340, 300, 0);
    gmov = 2;
    process();
    EXPECT_EQ(gpiece[1].gp, 0) << c.a1 << " " << c.visible1;
    EXPECT_EQ(gpiece[2].gp, 0);
    EXPECT_EQ(gp_curr, 0);
    EXPECT_EQ(clicks(), 0);
  }
}

TEST_F(TableTest, LoosePieceBetweenTwoGroupsMergesAllUnderAFreshNumber) {
  load(2, 3);
  group({1, 4}, 4);
  group({3, 6}, 7);
  gpiece[5].gp = 0;
  place(1, 200, 200);
  align(1);
  place(3, 283, 197);
  align(3);
  place(2, 241, 202);  // between them, a little off both
  gmov = 2;
  process();
  for (int k : {1, 2, 3, 4, 6}) EXPECT_EQ(gpiece[k].gp, 8) << k;
  EXPECT_EQ(gpiece[5].gp, 0);
  EXPECT_EQ(gp_curr, 8) << "two joins in one drop use one fresh number";
  EXPECT_EQ(clicks(), 2);
  EXPECT_EQ(gpiece[3].x, 281);
  EXPECT_EQ(gpiece[6].y, 242);
  EXPECT_EQ(gpiece[1].x, 201);
}

TEST_F(TableTest, GroupWithNoFittingOutsideNeighbourKeepsItsNumber) {
  load(2, 2);
  group({1, 2}, 3);
  place(1, 500, 500);
  align(1);
  place(3, 100, 100);
  place(4, 100, 140);
  gmov = 2;
  process();
  EXPECT_EQ(gpiece[1].gp, 3);
  EXPECT_EQ(gpiece[2].gp, 3);
  EXPECT_EQ(gp_curr, 3);
  EXPECT_EQ(clicks(), 0);
}

TEST_F(TableTest, JoiningABorderPieceMakesTheWholeGroupBorder) {
  load(3, 3);
  group({5, 6}, 1);  // 6 is on the border, 5 is not
  place(5, 400, 400);
  align(5);
  place(8, 400, 441);
  gmov = 8;
  process();
  EXPECT_EQ(gpiece[5].edge, 1);
  EXPECT_EQ(gpiece[8].edge, 1);
  EXPECT_EQ(gpiece[6].edge, 1);
  EXPECT_EQ(gpiece[2].edge, 1);  // the border pattern itself stays
}

TEST_F(TableTest, CompleteOnlyWhenEveryPieceIsInOneUprightGroup) {
  load(2, 2);
  EXPECT_EQ(complete(), 0) << "all loose";
  group({1, 2, 3}, 2);
  EXPECT_EQ(complete(), 0) << "one piece loose";
  group({1, 2, 3, 4}, 2);
  EXPECT_EQ(complete(), 1);
  gpiece[1].a = 1;
  align(1);
  EXPECT_EQ(complete(), 0) << "turned a quarter";

  fixture::reset_board();
  load(1, 1);
  EXPECT_EQ(complete(), 0) << "a single piece stays loose";
  solve();
  EXPECT_EQ(complete(), 1);
  EXPECT_GE(gp_curr, 1) << "the group number in use is never fresh";
}

}  // namespace
