// Picking, carrying, stacking and joining pieces on the table, and completion; the player's side
// of it event by event through real passes of the main loop.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/deal_commands.h"
#include "kit/kit.h"
#include "kit/kit_test.h"
#include "model/board.h"
#include "model/dealing.h"
#include "play/joining.h"
#include "play/picking.h"
#include "play/visibility.h"
#include "screens/popups.h"
#include "shell/resources.h"
#include "shell/table_drawing.h"
#include "state/game_state.h"
#include "support/play_fixture.h"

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

class TableTest : public fixture::TableTest {
 protected:
  // Carries piece k from where it lies and puts it down with its centre at (x, y).
  static void carry(int k, int x, int y) {
    click_at(gpiece[k].x, gpiece[k].y);
    ASSERT_EQ(gmov, k);
    click_at(x, y);
    ASSERT_EQ(gmov, 0);
  }
};

// ---------------------------------------------------------------- finding and picking

TEST_F(TableTest, ClickOnOverlapPicksThePieceDrawnOnTop) {
  load(1, 2);
  place(1, 300, 300);
  place(2, 310, 300);
  click_at(305, 300);
  EXPECT_EQ(gmov, 2);
  EXPECT_EQ(gz[gtot], 2);
  EXPECT_EQ(gmdx, -5);
  EXPECT_EQ(gmdy, 0);
  click_at(305, 300);  // down again where it was: too far from piece 1 to join
  ASSERT_EQ(gmov, 0);
  EXPECT_EQ(gpiece[2].gp, 0);

  move_one_to_top(1);
  click_at(305, 300);
  EXPECT_EQ(gmov, 1) << "raised above piece 2, piece 1 is the one picked";
}

TEST_F(TableTest, TransparentCornerLetsTheClickThroughToWhatLiesBeneath) {
  load(1, 2, [](int k) { return picture_without([k](int x, int y) { return k == 2 && x < 20 && y < 20; }); });
  place(1, 300, 300);
  place(2, 300, 300);
  point(285, 285);  // the top piece's transparent quarter
  EXPECT_EQ(which(), 1);
  gpiece[1].visible = 0;
  EXPECT_EQ(which(), 0) << "a hidden piece is never found";
  gpiece[1].visible = 1;

  click_at(285, 285);
  EXPECT_EQ(gmov, 1);
  click_at(285, 285);
  ASSERT_EQ(gmov, 0);
  gpiece[1].visible = 0;
  click_at(285, 285);
  EXPECT_EQ(gmov, 0) << "nothing under the pointer but a transparent corner";
  click_at(315, 315);
  EXPECT_EQ(gmov, 2);
}

TEST_F(TableTest, TurnedPieceIsHitWhereItsTurnedShapeLies) {
  // Only the left half of the picture is opaque; each turn carries that half clockwise round.
  load(1, 1, [](int) { return picture_without([](int x, int) { return x >= 20; }); });
  struct Case {
    int a, dx, dy, hit;
  };
  const Case cases[] = {
      {0, -10, -10, 1}, {0, 10, -10, 0}, {1, 10, -10, 1}, {1, 10, 10, 0},
      {2, 10, 10, 1},   {2, -10, 10, 0}, {3, -10, 10, 1}, {3, -10, -10, 0},
  };
  for (const Case& c : cases) {
    place(1, 300, 300, c.a);
    point(300 + c.dx, 300 + c.dy);
    EXPECT_EQ(mouse_on_piece(1), c.hit) << "turn " << c.a << " at " << c.dx << ", " << c.dy;
  }
  EXPECT_EQ(kit::GetRotation(), 0.0f);

  place(1, 300, 300, 1);  // the opaque half now lies above the centre
  click_at(310, 310);
  EXPECT_EQ(gmov, 0);
  click_at(310, 290);
  EXPECT_EQ(gmov, 1);
}

TEST_F(TableTest, PickingAMemberRaisesItsGroupInOrderOfNumber) {
  load(3, 4);
  group({3, 7, 12}, 5);
  gtidy.k = 4;
  click_at(gpiece[7].x, gpiece[7].y);
  EXPECT_EQ(gmov, 7);
  EXPECT_EQ(gtidy.k, 0);
  const std::vector<int> order(gz + 1, gz + 13);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 4, 5, 6, 8, 9, 10, 11, 3, 7, 12}));
}

TEST_F(TableTest, AssembledUprightPuzzleCannotBePickedApart) {
  load(2, 2);
  group({1, 2, 3, 4}, 1);
  point(gpiece[4].x, gpiece[4].y);
  EXPECT_FALSE(jigsaw_left_click()) << "the click stays for the main loop";
  EXPECT_EQ(gmov, 0);
  click_at(gpiece[4].x, gpiece[4].y);
  EXPECT_EQ(gmov, 0);

  click_at(gpiece[4].x, gpiece[4].y, 2);  // turned, the same picture is not finished
  ASSERT_EQ(gpiece[1].a, 1);
  click_at(gpiece[4].x, gpiece[4].y);
  EXPECT_EQ(gmov, 4);
}

TEST_F(TableTest, CarriedGroupFollowsThePointerRigidlyAndSwingsAboutTheHeldPiece) {
  load(2, 2);
  group({1, 2, 4}, 3);
  click_at(gpiece[2].x + 5, gpiece[2].y - 3);
  ASSERT_EQ(gmov, 2);

  move_to(400, 400);
  EXPECT_EQ(gpiece[2].x, 395);
  EXPECT_EQ(gpiece[2].y, 403);
  EXPECT_EQ(gpiece[1].x, 355);
  EXPECT_EQ(gpiece[4].y, 443);

  // Another piece under the pointer does not matter: the carried one turns.
  place(3, 400, 400);
  press_button(2);
  EXPECT_EQ(gclick.right, 0);
  EXPECT_EQ(gpiece[3].a, 0);
  EXPECT_EQ(gpiece[2].a, 1);
  EXPECT_EQ(gpiece[2].x, 395);  // the held piece stays under the pointer
  EXPECT_EQ(gpiece[1].x, 395);  // its western neighbour now lies above it
  EXPECT_EQ(gpiece[1].y, 363);
  EXPECT_EQ(gpiece[4].x, 355);  // its southern neighbour to its left
  EXPECT_EQ(gpiece[4].y, 403);

  move_to(200, 250);
  EXPECT_EQ(gpiece[2].x, 195);
  EXPECT_EQ(gpiece[1].x, 195);
  EXPECT_EQ(gpiece[1].y, 213);
  EXPECT_EQ(gpiece[4].a, 1);
  EXPECT_EQ(gpiece[4].x, 155);
}

TEST_F(TableTest, CarriedPieceIsDrawnAndShownEvenAfterBeingHidden) {
  load(1, 2);
  place(1, 300, 300);
  gmov = 1;
  gpiece[1].visible = 0;
  jigsaw({});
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
  EXPECT_TRUE(jigsaw({.left = 1}));
  EXPECT_EQ(gmov, 0);
  EXPECT_EQ(gred, 1);
  gswatch_visible = 0;
}

TEST_F(TableTest, PreviewPictureIsCarriedLikeAPieceButAlwaysAfterTheCarriedPiece) {
  load(1, 2);
  ASSERT_TRUE(gpic_img);
  gpic_visible = 1;
  gpic_x = 10;
  gpic_y = 10;
  click_at(20, 25);
  EXPECT_EQ(gpic_carrying, 1);
  move_to(300, 400);
  EXPECT_EQ(gpic_x, 290);
  EXPECT_EQ(gpic_y, 385);

  // With a piece carried as well, the first click puts the piece down, the next the picture.
  place(1, 300, 400);
  gmov = 1;
  jigsaw({.left = 1});
  EXPECT_EQ(gmov, 0);
  EXPECT_EQ(gpic_carrying, 1);
  click_at(300, 400);
  EXPECT_EQ(gpic_carrying, 0);
  move_to(500, 500);
  EXPECT_EQ(gpic_x, 290) << "put down, the picture stays";
}

// A thumbnail letterboxed by the cutter: bars in the colour the puzzle was cut for, above and
// below a picture of another shape. Once the swatch has changed the table's colour, the preview
// shows its bars in the new colour, and the picture as it is, even a line of the old colour in it.
TEST_F(TableTest, PreviewBarsTakeTheTableColourTheSwatchChose) {
  fixture::PuzzleShape shape;
  shape.rows = 1;
  shape.cols = 2;
  shape.table_colour = {10, 20, 30};
  load(shape);
  constexpr uint32_t kCut = 0xFF0A141Eu, kPicture = 0xFFC08040u;
  kit::Pixmap tn = kit::CreatePixmap(60, 40, kCut);
  for (int y = 10; y < 30; ++y) {
    for (int x = 0; x < 60; ++x) kit::WritePixel(tn, x, y, y == 20 ? kCut : kPicture);
  }
  ASSERT_TRUE(kit::SavePixmapPNG(tn, lib_.puzzle_dir("t") + "/tn.png"));
  ASSERT_TRUE(load_fixed("t"));
  gpic_visible = 1;
  gpic_x = 300;
  gpic_y = 300;
  gswatch_px = kit::CreatePixmap(4, 3, 0xFFC80000u);
  gswatch_visible = 1;
  point(gswatch_x + 1, gswatch_y + 1);
  swatch();
  gswatch_visible = 0;
  ASSERT_EQ(gred, 200);
  jigsaw({});
  const kit::Pixmap screen = kit::GrabScreen();
  EXPECT_EQ(kit::ReadPixel(screen, 330, 305) & 0xFFFFFF, 0xC80000u) << "the bar above";
  EXPECT_EQ(kit::ReadPixel(screen, 330, 335) & 0xFFFFFF, 0xC80000u) << "the bar below";
  EXPECT_EQ(kit::ReadPixel(screen, 330, 315) & 0xFFFFFF, kPicture & 0xFFFFFF) << "the picture";
  EXPECT_EQ(kit::ReadPixel(screen, 330, 320) & 0xFFFFFF, kCut & 0xFFFFFF) << "a line of the picture";
}

TEST_F(TableTest, SwatchReadsItsLastPixelButNotOnePast) {
  gswatch_px = kit::CreatePixmap(4, 3, 0xFF000000u);
  kit::WritePixel(gswatch_px, 3, 2, 0xFF102030u);
  gswatch_visible = 1;
  point(gswatch_x + 3, gswatch_y + 2);
  EXPECT_TRUE(swatch());
  EXPECT_EQ(gred, 0x10);
  EXPECT_EQ(green, 0x20);
  EXPECT_EQ(gblue, 0x30);

  for (const auto& [x, y] : {std::pair{4, 2}, std::pair{3, 3}, std::pair{-1, 0}}) {
    point(gswatch_x + x, gswatch_y + y);
    EXPECT_FALSE(swatch()) << x << ", " << y;
  }
  gswatch_visible = 0;
}

TEST_F(TableTest, PickedPieceFollowsThePointerJoinsOnDropAndThenMovesWithItsPartner) {
  load(1, 3);
  place(1, 300, 300);
  place(2, 500, 300);
  place(3, 600, 500);
  click_at(505, 305);
  ASSERT_EQ(gmov, 2);
  move_to(346, 308);
  EXPECT_EQ(gpiece[2].x, 341);
  EXPECT_EQ(gpiece[2].y, 303);
  press_button(1);
  EXPECT_EQ(gmov, 0);
  EXPECT_NE(gpiece[1].gp, 0);
  EXPECT_EQ(gpiece[1].gp, gpiece[2].gp);
  EXPECT_EQ(gpiece[1].x, 301) << "the partner was pulled into line";

  click_at(301, 303);
  ASSERT_EQ(gmov, 1);
  move_to(201, 203);
  EXPECT_EQ(gpiece[1].x, 201);
  EXPECT_EQ(gpiece[2].x, 241);
  EXPECT_EQ(gpiece[2].y, 203);
}

TEST_F(TableTest, ControlWithALeftClickTurnsLikeARightClick) {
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

TEST_F(TableTest, ClickWhileAPopUpIsOnShowOnlyClosesIt) {
  load(1, 2);
  place(1, 300, 300);
  move_to(300, 300);
  gpop = popup::R;
  press_button(1);
  EXPECT_EQ(gpop, popup::none);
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
      {0, 9, 9, 1},   {0, -9, -9, 1}, {0, 10, 0, 0}, {0, 0, 10, 0},
      {0, 0, -10, 0}, {1, 9, -9, 1},  {1, 10, 0, 0}, {3, -9, 9, 1},
  };
  for (const Case& c : cases) {
    fixture::reset_board();
    load(1, 2);
    place(1, 300, 300, c.a);
    place(2, 600, 500, c.a);
    clicks();
    int ex = 40, ey = 0;  // piece 2's home offset from piece 1, turned like the pieces
    turn_offset(c.a, ex, ey);
    carry(2, 300 + ex + c.dx, 300 + ey + c.dy);
    const std::string label =
        "turn " + std::to_string(c.a) + " off by " + std::to_string(c.dx) + ", " + std::to_string(c.dy);
    EXPECT_EQ(gpiece[2].gp != 0, c.joins == 1) << label;
    EXPECT_EQ(gpiece[1].gp, gpiece[2].gp) << label;
    EXPECT_EQ(clicks(), c.joins) << label;
    EXPECT_EQ(gpiece[2].x, 300 + ex + c.dx) << "the held piece stays put; " << label;
    EXPECT_EQ(gpiece[1].x, 300 + (c.joins ? c.dx : 0)) << "the partner jumps into line; " << label;
    EXPECT_EQ(gpiece[1].y, 300 + (c.joins ? c.dy : 0)) << label;
    EXPECT_EQ(gp_curr, c.joins) << label;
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
    place(2, 600, 500, 0);
    clicks();
    carry(2, 340, 300);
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
  place(1, 200, 200);
  align(1);
  place(3, 283, 197);
  align(3);
  place(2, 600, 500);
  clicks();
  carry(2, 241, 202);  // between them, a little off both
  for (int k : {1, 2, 3, 4, 6}) EXPECT_EQ(gpiece[k].gp, 8) << k;
  EXPECT_EQ(gpiece[5].gp, 0);
  EXPECT_EQ(gp_curr, 8) << "two joins in one drop use one fresh number";
  EXPECT_EQ(clicks(), 2);
  EXPECT_EQ(gpiece[2].x, 241);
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
  clicks();
  gmov = 2;
  process();
  EXPECT_EQ(gpiece[1].gp, 3);
  EXPECT_EQ(gpiece[2].gp, 3);
  EXPECT_EQ(gp_curr, 3);
  EXPECT_EQ(clicks(), 0);
}

TEST_F(TableTest, DroppedGroupJoinsThroughAnyMemberAndTakesAFreshNumber) {
  load(2, 2);
  group({1, 2}, 3);
  group({3, 4}, 5);
  place(3, 100, 300);
  align(3);
  place(1, 104, 263);  // piece 1's southern neighbour, piece 3, lies 4 and 3 pixels off
  align(1);
  gmov = 2;
  process();
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(gpiece[k].gp, 6) << k;
  EXPECT_EQ(gp_curr, 6);
  EXPECT_EQ(gpiece[3].x, 104);
  EXPECT_EQ(gpiece[4].y, 303);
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

// The finished picture is one group holding the border, so all of it counts as border: hiding
// the joined interior pieces leaves it whole.
TEST_F(TableTest, SolvedPictureCountsAsBorderThroughout) {
  load(3, 3);
  solve();
  for (int k = 1; k <= gtot; ++k) EXPECT_EQ(gpiece[k].edge, 1) << "piece " << k;
  group_vis = 0;
  groups_vis();
  EXPECT_EQ(gpiece[5].visible, 1) << "the middle of the picture";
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

TEST_F(TableTest, LastJoinStartsTheCompletionShowOnTheNextPass) {
  load(1, 2);
  gfinale = 0;
  place(2, 600, 500);
  carry(2, 143, 98);
  EXPECT_EQ(gstate, game_state::anim);
  EXPECT_EQ(gfinale, 1);
  EXPECT_EQ(gpiece[1].gp, 0) << "the pieces are dealt out again for the show";
  EXPECT_EQ(gpiece[2].gp, 0);
}

}  // namespace
