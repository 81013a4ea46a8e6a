// Turning pieces and groups with a right click, and the straightening show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/board.h"
#include "model/box_contents.h"
#include "play/rotation.h"
#include "shell/table_drawing.h"
#include "state/game_state.h"
#include "support/play_fixture.h"

namespace {

using namespace game;

// load(r, c) builds an r × c puzzle on the fixture's table, and the cases below read the spacing
// between neighbouring pieces as 40 pixels.
class TurnTest : public fixture::TableTest {};

TEST_F(TurnTest, FourRightClicksBringAPieceBackToItsFirstTurn) {
  load(1, 2);
  place(1, 300, 300, 2);
  // Each right click adds one quarter turn modulo 4: from turn 2 the clicks give 3, then 4 wraps
  // to 0, then 1, and the fourth is back at 2.
  const int seen[] = {3, 0, 1, 2};
  for (int expected : seen) {
    click_at(300, 300, 2);
    // The right-click flag reads 0 after every click, so the click is used up rather than left
    // waiting.
    EXPECT_EQ(gclick.right, 0);
    EXPECT_EQ(gpiece[1].a, expected);
  }
  EXPECT_EQ(gpiece[1].x, 300);
  EXPECT_EQ(gmov, 0) << "a right click picks nothing up";
}

TEST_F(TurnTest, RightClickOnEmptyTableIsUsedUpAndTurnsNothing) {
  load(1, 2);
  place(1, 300, 300);
  // No piece lies under this click, and moving onto piece 1 afterwards must not turn it, so a
  // used-up click is not held for the next piece under the pointer.
  click_at(500, 500, 2);
  EXPECT_EQ(gclick.right, 0);
  move_to(300, 300);
  EXPECT_EQ(gpiece[1].a, 0);
}

TEST_F(TurnTest, TwoByTwoBlockTurnsAboutThePieceClicked) {
  load(2, 2);
  group({1, 2, 3, 4}, 1);
  place(1, 300, 300);
  align(1);
  // Each member's offset (dx, dy) from piece 1 becomes (−dy, dx): piece 2 moves from (+40, 0) to
  // (0, +40), piece 3 from (0, +40) to (−40, 0), and piece 4 from (+40, +40) to (−40, +40).
  click_at(300, 300, 2);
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
  // These copies let the test check afterwards that the other group's place, turn and group number
  // are untouched.
  const piece_type five = gpiece[5], six = gpiece[6];

  // Cell 5's upright offset from cell 1 is (+40, +40), and one turn makes it (−40, +40). Each
  // upright cell then stands 40 pixels per row and column from that point, so cell 1, one up and
  // one left, lands at (220, 300).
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
  // The cases give a table 800 wide and 600 high: x 900 comes in to 800 − 20 = 780, y 650 comes in
  // to 600 − 20 = 580, and a pivot exactly at (800, 600) stays where it is.
  const Case cases[] = {
      {-40, 300, 20, 300}, {900, 300, 780, 300}, {300, -5, 300, 20}, {300, 650, 300, 580}, {800, 600, 800, 600},
  };
  load(1, 2);
  // The group and its place are set again for every case, since the case before left the group
  // upright somewhere else.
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
  load(1, 5);
  group({1, 2}, 1);
  place(1, 300, 300, 3);
  align(1);
  place(3, 500, 300, 2);
  place(4, 600, 300, 0);
  place(5, 700, 300, 1);
  gpiece[3].visible = 0;
  gbox_vis[2] = 0;
  group_vis = 0;
  // gtidy.k is set here only to check that starting the show resets it to 0.
  gtidy.k = 3;

  press({'U'});  // the key, then the show's first pass
  EXPECT_EQ(gstate, game_state::unrotate);
  EXPECT_EQ(gtidy.k, 0);
  EXPECT_EQ(gunrotate_state, 2);
  EXPECT_EQ(gpiece[1].a, 0);
  EXPECT_EQ(gpiece[1].x, 300);
  EXPECT_EQ(gpiece[2].x, 340) << "the group stands upright about its middle piece";
  EXPECT_EQ(gpiece[3].a, 2) << "loose pieces wait for their pass";
  EXPECT_EQ(gpiece[5].a, 1);
  EXPECT_EQ(gpiece[3].visible, 1);
  EXPECT_EQ(gbox_vis[2], 1);
  EXPECT_EQ(group_vis, 1);

  // Each later pass straightens one turned loose piece, piece 3 before piece 5. Piece 4 is already
  // at turn 0 and takes no pass.
  passes(1);
  EXPECT_EQ(gpiece[3].a, 0);
  EXPECT_EQ(gpiece[3].x, 500);
  EXPECT_EQ(gpiece[5].a, 1);
  passes(1);
  EXPECT_EQ(gpiece[5].a, 0);
  EXPECT_EQ(gunrotate_state, 3) << "the last piece was the last one";
  EXPECT_EQ(gstate, game_state::unrotate);
  // State 3 marks the loose pieces as done; one more pass moves to state 4 and returns play to the
  // jigsaw state.
  passes(1);
  EXPECT_EQ(gunrotate_state, 4);
  EXPECT_EQ(gstate, game_state::jigsaw);
}

TEST_F(TurnTest, TableWithNoTurnedLoosePiecesFinishesInTwoPassesAfterTheFirst) {
  load(1, 3);
  group({2, 3}, 1);
  place(2, 300, 300, 1);
  align(2);
  press({'U'});
  EXPECT_EQ(gunrotate_state, 2);
  // With no turned loose piece, the first pass leaves the show running and the second ends it, as
  // in the tail of the test above.
  passes(1);
  EXPECT_EQ(gstate, game_state::unrotate);
  passes(1);
  EXPECT_EQ(gstate, game_state::jigsaw);
}

TEST_F(TurnTest, ClickDuringTheShowStandsEverythingUprightAtOnce) {
  load(1, 4);
  for (int k = 1; k <= 4; ++k) gpiece[k].a = k % 4;
  press({'U'});
  ASSERT_EQ(gunrotate_state, 2);
  // A left press in state 2 skips the remaining passes, sets every turn to 0 and goes straight to
  // state 4.
  press_button(1);
  EXPECT_EQ(gstate, game_state::jigsaw);
  EXPECT_EQ(gunrotate_state, 4);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(gpiece[k].a, 0) << k;
  EXPECT_EQ(gmov, 0) << "the click was the show's, not the table's";
}

TEST_F(TurnTest, UprightingAJoinedPuzzleFinishesIt) {
  load(2, 2);
  group({1, 2, 3, 4}, 1);
  place(1, 300, 300, 1);
  align(1);
  // gfinale starts at 0 so that its change to 1 shows this straightening armed the completion
  // show.
  gfinale = 0;
  press({'U'});
  passes(1);
  EXPECT_EQ(gstate, game_state::anim) << "the completion show starts even in the middle of straightening";
  EXPECT_EQ(gfinale, 1);
}

TEST_F(TurnTest, ClickBeforeTheFirstPassStillTurnsGroupsAsWholes) {
  load(1, 3);
  group({1, 2}, 1);
  place(1, 300, 300, 1);
  align(1);
  // Setting state 1 and index 1 by hand puts the show before its first pass, the one that
  // straightens groups.
  gunrotate_i = 1;
  gunrotate_state = 1;
  EXPECT_TRUE(unrotate({.left = 1}));
  EXPECT_EQ(gunrotate_state, 4);
  EXPECT_EQ(gpiece[2].a, 0);
  EXPECT_EQ(gpiece[2].x, gpiece[1].x + 40) << "the group stays rigid";
  EXPECT_EQ(gpiece[2].y, gpiece[1].y);
}

}  // namespace
