// The confirmation pop-ups: drawing, answering a click, closing on other keys; and the centred
// picture they are drawn with.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "app/deal_commands.h"
#include "app/popup_answers.h"
#include "kit/kit.h"
#include "model/board.h"
#include "model/dealing.h"
#include "screens/hidden_puzzles.h"
#include "screens/library.h"
#include "screens/popups.h"
#include "screens/screen_geometry.h"
#include "shell/end_program.h"
#include "shell/resources.h"
#include "state/game_state.h"
#include "support/puzzle_fixture.h"

namespace {

using namespace game;

// Colour of the plain panel that stands in for every pop-up picture, without alpha, because the
// screen checks mask each pixel to its low 24 bits before comparing.
constexpr uint32_t kPopColour = 0x3050C0;

// Every pop-up picture is a plain 300 × 120 panel, so it stands at (250, 240) on 800 × 600.
class PopupTest : public testing::Test {
 protected:
  // Each test starts from a fresh board with no end requested, no pop-up and the jigsaw state; all
  // six pop-up images share the one panel, so every pop-up's offsets are relative to (250, 240).
  void SetUp() override {
    fixture::reset_board();
    fixture::open_display();
    set_end_for_test(false);
    const kit::Image panel = kit::LoadImage(kit::CreatePixmap(300, 120, 0xFF000000u | kPopColour), 0);
    gdo_new_img = gquick_pick_img = greload_img = gfetch_img = gexit_img = gkill_img = panel;
    gpop = popup::none;
    gstate = game_state::jigsaw;
  }

  void TearDown() override { set_end_for_test(true); }

  // True when the pop-up took the click.
  static bool click_at(int x, int y) {
    // No button event is posted: calling pop_check with the pointer in place counts as the click,
    // answered at that position.
    kit::MoveMouse(x, y);
    return pop_check();
  }
};

TEST_F(PopupTest, KeyClosesThePopUpUnlessItIsThePopUpsOwn) {
  struct Case {
    popup pop;
    int own;
  };
  // Each pop-up is paired with the key it answers to; the key list also holds the answer keys Y
  // and N, a plain letter and a function key.
  const Case cases[] = {
      {popup::D, 'D'}, {popup::Q, 'Q'}, {popup::R, 'R'}, {popup::fetch, kit::KEY_EQUALS}, {popup::X, kit::KEY_ESCAPE}};
  const int keys[] = {'D', 'Q', 'R', kit::KEY_EQUALS, kit::KEY_ESCAPE, 'Y', 'N', 'A', kit::KEY_F1};
  for (const Case& c : cases) {
    for (int key : keys) {
      gpop = c.pop;
      pop_key(key);
      // Only the pop-up's own key leaves it open; any other key closes it, so Y on popup::D and
      // 'D' on popup::Q both give none.
      EXPECT_EQ(gpop, key == c.own ? c.pop : popup::none) << c.pop << " with key " << key;
    }
  }
}

TEST_F(PopupTest, QuitYesAreaIncludesItsCornersAndEndsTheGame) {
  struct Case {
    int x, y;
    bool ends;
  };
  // The yes area runs from 149 to 226 across and from 29 to 79 down, ends included; the first two
  // cases sit on opposite corners, the rest one pixel outside each edge.
  const Case cases[] = {
      {250 + 149, 240 + 29, true},  {250 + 226, 240 + 79, true},  {250 + 148, 240 + 50, false},
      {250 + 227, 240 + 50, false}, {250 + 180, 240 + 28, false}, {250 + 180, 240 + 80, false},
  };
  for (const Case& c : cases) {
    set_end_for_test(false);
    gpop = popup::X;
    const bool taken = click_at(c.x, c.y);
    EXPECT_EQ(end_requested(), c.ends) << c.x << ", " << c.y;
    EXPECT_EQ(gpop, popup::none) << "any click closes the pop-up";
    EXPECT_TRUE(taken) << "and reaches nothing else";
  }
}

// With no pop-up on show, pop_check returns false, so the click goes on to the screen underneath.
TEST_F(PopupTest, ClickWithoutAPopUpStaysForTheScreen) { EXPECT_FALSE(click_at(250 + 160, 240 + 70)); }

TEST_F(PopupTest, YesOnFetchOnlyClosesIt) {
  gpop = popup::fetch;
  gname = "kept";
  click_at(250 + 154, 240 + 68);
  EXPECT_EQ(gpop, popup::none);
  // The fetch question's yes does nothing but close, so the puzzle's name is untouched.
  EXPECT_EQ(gname, "kept");
  EXPECT_FALSE(end_requested());
}

TEST_F(PopupTest, RestartYesAreaIncludesItsCornersAndDealsThePuzzleAgain) {
  fixture::Library lib;
  lib.add_puzzle("t", {});
  gname = "t";
  ASSERT_TRUE(load_fixed("t"));
  struct Case {
    int x, y;
    bool deals;
  };
  // The restart yes area spans 154 to 239 across and 68 to 99 down; the misses lie one pixel past
  // each edge, and (10, 10) is well outside.
  const Case cases[] = {
      {154, 68, true},  {239, 99, true},  {154, 99, true},   {153, 68, false},
      {240, 99, false}, {154, 67, false}, {239, 100, false}, {10, 10, false},
  };
  for (const Case& c : cases) {
    // The group number, gp_curr and gfinale are set non-zero in every round, so a deal is seen as
    // all three falling back to zero.
    gpiece[2].gp = 4;
    gp_curr = 4;
    gfinale = 1;
    gpop = popup::R;
    click_at(250 + c.x, 240 + c.y);
    EXPECT_EQ(gpop, popup::none) << c.x << ", " << c.y;
    EXPECT_EQ(gpiece[2].gp == 0, c.deals) << c.x << ", " << c.y;
    EXPECT_EQ(gp_curr == 0, c.deals) << c.x << ", " << c.y;
    EXPECT_EQ(gfinale == 0, c.deals) << c.x << ", " << c.y;
  }
}

TEST_F(PopupTest, YesOnTheDealPopUpsDealsAnotherPuzzle) {
  fixture::Library lib;
  // "a" has a saved jigsaw and "t" is in play, so D's first puzzle without a saved jigsaw is "b".
  for (const char* name : {"0000sorla", "a", "b", "t"}) lib.add_puzzle(name, {});
  lib.add_saved("a");
  struct Case {
    popup pop;
    std::string dealt;
  };
  // D deals the first puzzle without a saved jigsaw, Q any other puzzle.
  for (const Case& c : {Case{popup::D, "b"}, Case{popup::Q, ""}}) {
    gname = "t";
    ASSERT_TRUE(load_fixed("t"));
    gpop = c.pop;
    click_at(250 + 200, 240 + 80);
    EXPECT_EQ(gpop, popup::none);
    // Q's pick is not fixed, so the test checks only that it left "t".
    if (c.dealt.empty()) {
      EXPECT_NE(gname, "t") << c.pop;
    } else {
      EXPECT_EQ(gname, c.dealt) << c.pop;
    }
    EXPECT_EQ(gstate, game_state::jigsaw);
  }
}

// The kill question: a click in its yes area kills the marked puzzles, one anywhere else keeps
// them; the question names what goes in a line of its own.
TEST_F(PopupTest, KillQuestionKillsOnlyOnYesAndSaysWhatGoes) {
  fixture::Library lib;
  for (const char* name : {"0000sorla", "a", "b"}) lib.add_puzzle(name, {});
  new_init();
  gnew_list[0].marked = 1;  // "a"
  gpop = popup::K;
  ASSERT_TRUE(fixture::load_test_fonts());
  const geometry::area band = geometry::kPopupLine;
  kit::SetImageFont(gfont2);
  for (const char* longest : {"300 puzzles and 300 saved jigsaws go.", "and the table in play goes with them.",
                              "Replace your saved jigsaw (300 / 300)?"}) {
    // The band leaves 10 pixels of margin, and each of these lines must fit inside it.
    EXPECT_LE(kit::TextWidth(longest), band.x2 - band.x1 - 10)
        << "the longest line fits its band: " << longest << " is " << kit::TextWidth(longest);
  }
  gpop_line = "1 puzzle and no saved jigsaw go.";
  kit::SetClsColor(200, 200, 200);
  kit::Cls();
  pop_display();
  const kit::Pixmap screen = kit::GrabScreen();
  int written = 0;
  // Any pixel in the band that differs from the panel colour counts as written text.
  for (int y = 240 + band.y1; y <= 240 + band.y2; ++y)
    for (int x = 250 + band.x1; x <= 250 + band.x2; ++x)
      written += (kit::ReadPixel(screen, x, y) & 0xFFFFFF) != kPopColour;
  EXPECT_GT(written, 100) << "the line is written in its band";
  EXPECT_LE(2 * kit::TextHeight("1 puzzle"), band.y2 - band.y1 + 1) << "two lines fit the band";

  // A click near the panel's top-left corner lies outside the yes area, so the pop-up closes and
  // nothing is killed.
  click_at(250 + 10, 240 + 10);
  EXPECT_EQ(gpop, popup::none);
  EXPECT_EQ(hidden_puzzles().count("a"), 0u) << "no kills";
  gpop = popup::K;
  click_at(250 + geometry::kPopupYes.x1 + 5, 240 + geometry::kPopupYes.y1 + 5);
  EXPECT_EQ(gpop, popup::none);
  EXPECT_EQ(hidden_puzzles(), std::set<std::string>{"a"}) << "one of the game's puzzles is hidden when killed";
  EXPECT_EQ(gstate, game_state::jigsaw) << "back to the table after a kill";
}

TEST_F(PopupTest, CentreDrawPutsThePictureMidScreenOverAHalfBlackShadow) {
  kit::SetClsColor(200, 200, 200);
  kit::Cls();
  gpop = popup::Q;
  pop_display();
  const kit::Pixmap screen = kit::GrabScreen();
  const auto rgb = [&](int x, int y) { return kit::ReadPixel(screen, x, y) & 0xFFFFFF; };
  // The panel covers 250..549 by 240..359; one pixel to its left the grey background shows.
  EXPECT_EQ(rgb(250, 240), kPopColour);
  EXPECT_EQ(rgb(549, 359), kPopColour);
  EXPECT_EQ(rgb(249, 240), 0xC8C8C8u);
  const uint32_t shadow = rgb(553, 363);
  // Black at half strength over grey 200 gives about 100 in each channel.
  EXPECT_NEAR(int(shadow & 0xFF), 100, 2) << "half of the grey shows through the black";
  EXPECT_EQ(rgb(557, 367), 0xC8C8C8u) << "the shadow is 7 pixels long";
  // The alpha used for the shadow must be back at full once the pop-up is drawn.
  EXPECT_EQ(kit::GetAlpha(), 1.0f);

  kit::Cls();
  gpop = popup::none;
  pop_display();
  EXPECT_EQ(kit::ReadPixel(kit::GrabScreen(), 400, 300) & 0xFFFFFF, 0xC8C8C8u);
}

TEST_F(PopupTest, CentredPictureFollowsTheLargeMode) {
  kit::Graphics(1024, 768);
  gpop = popup::X;
  // At 1024 × 768 the panel stands at (362, 324); the offset (150, 30) lies inside the quit yes
  // area.
  click_at((1024 - 300) / 2 + 150, (768 - 120) / 2 + 30);
  EXPECT_TRUE(end_requested());
  // The mode goes back to 800 × 600 so later tests find the panel at (250, 240) again.
  kit::Graphics(800, 600);
}

}  // namespace
