// Dealing, restarting, the ways a puzzle is started, and the library lists they pick from.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/deal_commands.h"
#include "app/preferences.h"
#include "kit/kit.h"
#include "model/board.h"
#include "model/box_contents.h"
#include "model/dealing.h"
#include "model/puzzle_format.h"
#include "play/joining.h"
#include "play/visibility.h"
#include "screens/library.h"
#include "screens/popups.h"
#include "shell/display_modes.h"
#include "shell/error_screen.h"
#include "shell/messages.h"
#include "state/game_state.h"
#include "support/puzzle_fixture.h"

namespace {

using game::gpiece;

class DealingTest : public testing::Test {
 protected:
  // Each test starts windowed with launch preferences, a fixed random seed of 77 so random deals
  // repeat from run to run, jigsaw state, and no message or popup. gfull_screen is cleared after
  // the preferences are applied, so the windowed start holds whatever the preferences set.
  void SetUp() override {
    fixture::reset_board();
    game::preferences_at_launch();
    game::gfull_screen = 0;
    fixture::open_display();
    kit::SeedRnd(77);
    game::gstate = game::game_state::jigsaw;
    game::gmessage.clear();
    game::gpop = game::popup::none;
  }

  // very() switches to a 1024-wide full screen. Putting the 800x600 window back keeps the table
  // bounds that the next test checks. Errors recorded during the test are taken here, so they do
  // not carry into the next test.
  void TearDown() override {
    if (game::gfull_screen != 0) {
      game::gfull_screen = 0;
      kit::Graphics(800, 600);
    }
    game::take_errors_for_test();
  }

  // Loads and deals the puzzle as a library pick does.
  static void start(const std::string& name) {
    // A failed fetch leaves gname naming the previous puzzle (see
    // PuzzleThatFailsToLoadLeavesTheTableAsItWas), so matching the name shows that the load and
    // deal took place.
    game::new_fetch(name);
    ASSERT_EQ(game::gname, name);
  }

  // Keeps only the qx name of each entry, in list order, so a whole list compares against a plain
  // vector of strings.
  static std::vector<std::string> names(const std::vector<game::tn3_type>& list) {
    std::vector<std::string> out;
    for (const game::tn3_type& entry : list) out.push_back(entry.qx);
    return out;
  }

  // The puzzle library each test fills through add_puzzle and add_saved. root() and save_dir()
  // give its puzzle and save folders.
  fixture::Library lib;
};

// ---------------------------------------------------------------- shuffle

TEST_F(DealingTest, ShuffleKeepsEveryPieceOnTheTableWithEveryTurnEquallyLikely) {
  // That is 3 x 4 = 12 pieces of 31 x 24 pixels.
  lib.add_puzzle("grid", {.rows = 3, .cols = 4, .piece_w = 31, .piece_h = 24});
  start("grid");
  int turns[4] = {0, 0, 0, 0};
  const int deals = 300;
  for (int d = 0; d < deals; ++d) {
    // Before each deal, one piece is carried, one joined, one hidden and one boxed, so every deal
    // must clear all four.
    game::gp_curr = 5;
    gpiece[2].gp = 1;
    gpiece[3].visible = 0;
    gpiece[4].box = 2;
    game::shuffle();
    for (int k = 1; k <= 12; ++k) {
      const game::piece_type& p = gpiece[k];
      // x runs from 15 to 785, half of the 31-pixel width (31/2 = 15) in from each side of the
      // 800-wide table. y runs from 12 to 588, half of the 24-pixel height in from the 600-high
      // table. So x and y are piece centres, and every piece lies fully on the table.
      ASSERT_GE(p.x, 15);
      ASSERT_LE(p.x, 785);
      ASSERT_GE(p.y, 12);
      ASSERT_LE(p.y, 588);
      ASSERT_GE(p.a, 0);
      ASSERT_LE(p.a, 3);
      ++turns[p.a];
      ASSERT_EQ(p.gp, 0);
      ASSERT_EQ(p.visible, 1);
      ASSERT_EQ(p.box, 0);
    }
    ASSERT_EQ(game::gp_curr, 0);
  }
  // 300 deals x 12 pieces gives 3600 turns, 900 expected for each of the four. The test accepts
  // 765 to 1035, which is within 15 percent of that.
  for (int a = 0; a < 4; ++a) {
    EXPECT_GT(turns[a], deals * 12 / 4 * 85 / 100) << "turn " << a;
    EXPECT_LT(turns[a], deals * 12 / 4 * 115 / 100) << "turn " << a;
  }
}

// shuffle redeals positions only: border flags and the gz drawing order must come through
// unchanged.
TEST_F(DealingTest, ShuffleLeavesBorderFlagsAndDrawingOrderAlone) {
  lib.add_puzzle("grid", {.rows = 3, .cols = 3});
  start("grid");
  gpiece[5].edge = 1;
  // gz[1] and gz[9] are swapped, so any rewrite of the order would show.
  game::gz[1] = 9;
  game::gz[9] = 1;
  game::shuffle();
  EXPECT_EQ(gpiece[5].edge, 1);
  EXPECT_EQ(game::gz[1], 9);
  EXPECT_EQ(game::gz[9], 1);
}

TEST_F(DealingTest, PieceWiderThanTheTableStillLandsOnIt) {
  // A 900 x 700 piece is larger than the 800 x 600 table.
  lib.add_puzzle("wide", {.rows = 1, .cols = 1, .piece_w = 900, .piece_h = 700});
  start("wide");
  for (int d = 0; d < 50; ++d) {
    game::p_rand(gpiece[1]);
    // The allowed centres are reversed: x from 350 (800 - 450) up to 450, and y from 250 up to
    // 350. The piece overhangs the table on both sides but still lands on it.
    EXPECT_GE(gpiece[1].x, 800 - 450);
    EXPECT_LE(gpiece[1].x, 450);
    EXPECT_GE(gpiece[1].y, 600 - 350);
    EXPECT_LE(gpiece[1].y, 350);
  }
}

// ---------------------------------------------------------------- reset and reload

TEST_F(DealingTest, ReloadDealsAgainWithFreshBorderFlagsAndClearedPlayState) {
  // add_puzzle returns the puzzle folder, which is removed below.
  const std::string dir = lib.add_puzzle("grid", {.rows = 3, .cols = 3});
  start("grid");
  // Everything joined, so the border flag spread to the middle piece; a piece carried, boxes used.
  for (int k = 1; k <= 9; ++k) {
    gpiece[k].gp = 1;
    gpiece[k].edge = 1;
    gpiece[k].x = 400;
  }
  game::gp_curr = 1;
  game::gmov = 4;
  game::gfinale = 1;
  game::gbox = 3;
  game::gbox_pce_n[3] = 2;
  game::gpop = game::popup::R;
  game::gpic_visible = 1;
  game::group_vis = 0;
  game::gorphan_vis = 0;
  const kit::Image img = gpiece[1].img;
  std::filesystem::remove_all(dir);  // the puzzle is not read again

  // The puzzle folder is already gone, so reload must redeal from the images already loaded; the
  // unchanged image of piece 1 checks this.
  game::reload();

  for (int k = 1; k <= 9; ++k) {
    // In a 3x3 grid only the middle piece, 5, is not on the border. reload works the flags out
    // again and undoes the flag that spread to it.
    EXPECT_EQ(gpiece[k].edge, k == 5 ? 0 : 1) << "piece " << k;
    EXPECT_EQ(gpiece[k].gp, 0);
  }
  EXPECT_EQ(gpiece[1].img, img);
  EXPECT_EQ(game::gtot, 9);
  // All nine pieces were set to x = 400. At least eight must move, which leaves room for one
  // random draw to land on 400 again.
  const int moved =
      static_cast<int>(std::count_if(gpiece + 1, gpiece + 10, [](const game::piece_type& p) { return p.x != 400; }));
  EXPECT_GE(moved, 8);
  EXPECT_EQ(game::gp_curr, 0);
  EXPECT_EQ(game::gmov, 0);
  EXPECT_EQ(game::gfinale, 0);
  // Play state goes back to a fresh start: box 1, box counts cleared, popup closed, picture
  // hidden, and group and orphan visibility on.
  EXPECT_EQ(game::gbox, 1);
  EXPECT_EQ(game::gbox_pce_n[3], 0);
  EXPECT_EQ(game::gpop, game::popup::none);
  EXPECT_EQ(game::gpic_visible, 0);
  EXPECT_EQ(game::group_vis, 1);
  EXPECT_EQ(game::gorphan_vis, 1);
}

// Unlike reload, reset leaves position, turn, group and visibility exactly as they were.
TEST_F(DealingTest, ResetMovesNothing) {
  lib.add_puzzle("grid", {.rows = 2, .cols = 3});
  start("grid");
  gpiece[2].gp = 4;
  gpiece[2].visible = 0;
  const int x = gpiece[2].x, y = gpiece[2].y, a = gpiece[2].a;
  game::reset();
  EXPECT_EQ(gpiece[2].x, x);
  EXPECT_EQ(gpiece[2].y, y);
  EXPECT_EQ(gpiece[2].a, a);
  EXPECT_EQ(gpiece[2].gp, 4);
  EXPECT_EQ(gpiece[2].visible, 0);
}

// ---------------------------------------------------------------- the easy deal

TEST_F(DealingTest, EasyDealOfAFewPiecesSetsThemAllOutInTheColumn) {
  lib.add_puzzle("grid", {.rows = 2, .cols = 3});
  start("grid");
  // very() sets gnew_page back to 1 and gload_page to 0.
  game::gnew_page = 3;
  game::very();
  EXPECT_EQ(game::gfull_screen, 1);
  EXPECT_EQ(kit::GraphicsWidth(), 1024);
  EXPECT_EQ(game::gnew_page, 1);
  EXPECT_EQ(game::gload_page, 0);
  std::set<int> ys;
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(gpiece[k].x, 850);
    EXPECT_EQ(gpiece[k].a, 0);
    EXPECT_EQ(gpiece[k].gp, 0);
    ys.insert(gpiece[k].y);
  }
  // All six loose pieces stand in one column at x = 850, from y = 30 in steps of 75: 30, 105, 180,
  // 255, 330, 405. Piece 1 takes the top place.
  EXPECT_EQ(ys, (std::set<int>{30, 105, 180, 255, 330, 405}));
  EXPECT_EQ(gpiece[1].y, 30);
  // With six pieces, none is put at home, so no group exists and gp_curr stays 0.
  EXPECT_EQ(game::gp_curr, 0);
}

TEST_F(DealingTest, EasyDealOfAHundredPiecesLeavesTenToPlace) {
  // A 10 x 10 grid of 8-pixel pieces placed from (50, 40). fixture::home_x and home_y give where
  // each piece fits.
  const fixture::PuzzleShape shape{.rows = 10, .cols = 10, .piece_w = 8, .piece_h = 8, .origin_x = 50, .origin_y = 40};
  lib.add_puzzle("hundred", shape);
  start("hundred");
  // Dealing three times over an already dealt board must give the same split each round.
  for (int round = 0; round < 3; ++round) {
    game::very();
    int home = 0;
    std::set<int> column;
    for (int k = 1; k <= 100; ++k) {
      const game::piece_type& p = gpiece[k];
      EXPECT_EQ(p.a, 0);
      if (p.gp == 1) {
        EXPECT_EQ(p.x, fixture::home_x(shape, k));
        EXPECT_EQ(p.y, fixture::home_y(shape, k));
        ++home;
      } else {
        EXPECT_EQ(p.gp, 0);
        EXPECT_EQ(p.x, 850);
        column.insert(p.y);
      }
    }
    // 90 pieces are put at home in group 1, and 10 are left loose in the x = 850 column, from y =
    // 30 down to 30 + 75 * 9 = 705. Piece 1 is among the loose ones, at the top, and gp_curr is 1
    // because group 1 exists.
    EXPECT_EQ(home, 90);
    EXPECT_EQ(column.size(), 10u);
    EXPECT_EQ(*column.rbegin(), 30 + 75 * 9);
    EXPECT_EQ(gpiece[1].x, 850);
    EXPECT_EQ(gpiece[1].y, 30);
    EXPECT_EQ(game::gp_curr, 1);
  }
}

// The assembled block holds border pieces, so it is border as a whole: G (which hides joined
// pieces that are not border) leaves it on show, as it would a block joined by hand.
TEST_F(DealingTest, EasyDealsBlockIsBorderAsAWhole) {
  lib.add_puzzle("hundred", {.rows = 10, .cols = 10, .piece_w = 8, .piece_h = 8});
  start("hundred");
  // Every piece put at home carries edge = 1, interior pieces of the grid included.
  game::very();
  for (int k = 1; k <= 100; ++k) {
    if (gpiece[k].gp == 1) {
      EXPECT_EQ(gpiece[k].edge, 1) << "piece " << k;
    }
  }
  game::group_vis = 0;
  // With group_vis off, groups_vis still leaves every piece visible, because the whole block
  // counts as border.
  game::groups_vis();
  for (int k = 1; k <= 100; ++k) EXPECT_EQ(gpiece[k].visible, 1) << "piece " << k;
}

TEST_F(DealingTest, JoiningTwoLoosePiecesAfterAnEasyDealMakesGroupTwo) {
  // A 3 x 4 grid of 20-pixel pieces placed from (100, 100).
  const fixture::PuzzleShape shape{
      .rows = 3, .cols = 4, .piece_w = 20, .piece_h = 20, .origin_x = 100, .origin_y = 100};
  lib.add_puzzle("twelve", shape);
  start("twelve");
  game::very();
  // Two loose neighbours across; of twelve pieces only two are at home in group 1.
  int left = 0;
  for (int k = 1; k <= 12 && left == 0; ++k) {
    if (gpiece[k].gp == 0 && gpiece[k].e != 0 && gpiece[gpiece[k].e].gp == 0) left = k;
  }
  ASSERT_NE(left, 0);
  const int right = gpiece[left].e;
  // Positions of group 1 are recorded in piece order, to check afterwards that joining elsewhere
  // leaves the block where it was.
  std::vector<std::pair<int, int>> group1;
  for (int k = 1; k <= 12; ++k) {
    if (gpiece[k].gp == 1) group1.emplace_back(gpiece[k].x, gpiece[k].y);
  }
  ASSERT_EQ(group1.size(), 2u);

  gpiece[right].x = gpiece[left].x + 20 + 3;  // put down 3 pixels from where it fits
  gpiece[right].y = gpiece[left].y - 2;
  // gmov names the piece just put down. process() snaps it to the exact 20-pixel offset and gives
  // the new pair group 2, since group 1 is taken.
  game::gmov = right;
  game::process();

  EXPECT_EQ(gpiece[left].gp, 2);
  EXPECT_EQ(gpiece[right].gp, 2);
  EXPECT_EQ(gpiece[right].x, gpiece[left].x + 20);
  EXPECT_EQ(gpiece[right].y, gpiece[left].y);
  size_t i = 0;
  for (int k = 1; k <= 12; ++k) {
    if (gpiece[k].gp != 1) continue;
    ASSERT_LT(i, group1.size());
    EXPECT_EQ(std::pair(gpiece[k].x, gpiece[k].y), group1[i++]) << "group 1 stays where it is";
  }
}

// ---------------------------------------------------------------- starting puzzles

TEST_F(DealingTest, NewFetchStartsAFreshDealWithTheKeptColour) {
  lib.add_puzzle("first", {.rows = 2, .cols = 3});
  lib.add_puzzle("second", {.rows = 3, .cols = 3});
  start("first");
  game::gfinale = 1;
  game::gmov = 2;
  game::gbox_pce_n[5] = 7;
  // With gbgd_save set, the kept colour (gredk, greenk, gbluek = 10, 20, 30) becomes the
  // background colour of the next puzzle.
  game::gbgd_save = 1;
  game::gredk = 10;
  game::greenk = 20;
  game::gbluek = 30;
  start("second");
  // The second puzzle brings its own 9 pieces and a cleared play state: no finale, no move, box
  // counts empty.
  EXPECT_EQ(game::gtot, 9);
  EXPECT_EQ(game::gfinale, 0);
  EXPECT_EQ(game::gmov, 0);
  EXPECT_EQ(game::gbox_pce_n[5], 0);
  EXPECT_EQ(game::gred, 10);
  EXPECT_EQ(game::green, 20);
  EXPECT_EQ(game::gblue, 30);
  for (int k = 1; k <= 9; ++k) {
    // Fresh random positions keep every piece of the 3x3 puzzle inside 10 to 790 on the 800-wide
    // table.
    EXPECT_GE(gpiece[k].x, 10);
    EXPECT_LE(gpiece[k].x, 790);
  }
}

TEST_F(DealingTest, PuzzleThatFailsToLoadLeavesTheTableAsItWas) {
  lib.add_puzzle("good", {.rows = 2, .cols = 3});
  const std::string broken = lib.add_puzzle("broken", {.rows = 2, .cols = 2});
  // Without the image of piece 4, loading "broken" fails.
  std::filesystem::remove(broken + "/4.png");
  start("good");
  // A game in progress: two pieces joined (one a border piece), one carried.
  gpiece[1].gp = gpiece[2].gp = 1;
  gpiece[5].edge = 1;
  gpiece[5].gp = 1;
  game::gp_curr = 1;
  game::gmov = 6;
  game::gfinale = 1;
  game::gbox_pce_n[2] = 3;
  std::vector<int> xs;
  for (int k = 1; k <= 6; ++k) xs.push_back(gpiece[k].x);

  // The failed fetch must leave the name, piece count, positions, flags, groups and counters of
  // "good" untouched.
  game::new_fetch("broken");

  EXPECT_EQ(game::gname, "good");
  EXPECT_EQ(game::gtot, 6);
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(gpiece[k].x, xs[k - 1]);
  EXPECT_EQ(gpiece[5].edge, 1);
  EXPECT_EQ(gpiece[2].gp, 1);
  EXPECT_EQ(game::gp_curr, 1);
  EXPECT_EQ(game::gmov, 6);
  EXPECT_EQ(game::gfinale, 1);
  EXPECT_EQ(game::gbox_pce_n[2], 3);
}

TEST_F(DealingTest, FailedStartOnAnEmptyBoardDealsTheDefaultPuzzle) {
  lib.add_puzzle(game::kDefaultPuzzle, {.rows = 2, .cols = 2});
  // "nowhere" is not in the library and the board is empty, so the default puzzle is loaded and
  // dealt instead. A positive x for each piece shows it was dealt.
  game::new_fetch("nowhere");
  EXPECT_EQ(game::gname, game::kDefaultPuzzle);
  EXPECT_EQ(game::gtot, 4);
  EXPECT_EQ(game::gfinale, 0);
  for (int k = 1; k <= 4; ++k) EXPECT_GT(gpiece[k].x, 0) << "piece " << k << " was dealt";
}

TEST_F(DealingTest, NothingToLoadLeavesAnEmptyBoard) {
  // With no puzzle at all, not even the default, none of these three calls loads anything. gtot
  // stays 0 and gname stays empty.
  game::new_fetch("nowhere");
  game::load_sorla();
  game::reload();
  EXPECT_EQ(game::gtot, 0);
  EXPECT_EQ(game::gname, "");
}

TEST_F(DealingTest, DefaultPuzzleIsDealtWithoutArmingTheCompletionShow) {
  lib.add_puzzle(game::kDefaultPuzzle, {.rows = 2, .cols = 3});
  game::gmov = 0;
  game::gfinale = 1;
  game::gbox_pce_n[1] = 4;
  // load_sorla deals the default puzzle but leaves gfinale and the box counts as they were.
  game::load_sorla();
  EXPECT_EQ(game::gname, game::kDefaultPuzzle);
  EXPECT_EQ(game::gtot, 6);
  EXPECT_EQ(game::gfinale, 1);
  EXPECT_EQ(game::gbox_pce_n[1], 4);
  for (int k = 1; k <= 6; ++k) EXPECT_GT(gpiece[k].x, 0);
}

TEST_F(DealingTest, QuickPickNeverStartsThePuzzleInPlay) {
  // There are four puzzles, the default among them.
  for (const char* name : {"alpha", "beta", "gamma", "0000sorla"}) lib.add_puzzle(name, {.rows = 1, .cols = 2});
  start("alpha");
  std::set<std::string> seen;
  for (int i = 0; i < 40; ++i) {
    const std::string before = game::gname;
    game::gstate = game::game_state::new1;
    // Each pick changes the puzzle and switches from new1 to jigsaw. Over 40 picks all four
    // puzzles turn up, so the default can be picked too.
    game::quick_pick();
    EXPECT_NE(game::gname, before);
    EXPECT_EQ(game::gstate, game::game_state::jigsaw);
    seen.insert(game::gname);
  }
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(DealingTest, QuickPickWithNoOtherPuzzleKeepsTheOneInPlay) {
  lib.add_puzzle(game::kDefaultPuzzle, {.rows = 2, .cols = 3});
  game::load_sorla();
  const int x = gpiece[3].x;
  game::gfinale = 1;
  // With only the puzzle in play, nothing is dealt. A message is set instead and the state stays
  // jigsaw.
  game::quick_pick();
  EXPECT_EQ(game::gname, game::kDefaultPuzzle);
  EXPECT_EQ(gpiece[3].x, x);
  EXPECT_EQ(game::gfinale, 1);
  EXPECT_EQ(game::gmessage, "There is no other jigsaw to pick");
  EXPECT_EQ(game::gstate, game::game_state::jigsaw);
}

// dont_look_first starts the first library puzzle, in list order, that has no saved jigsaw of the
// same name. The default stands last, so it comes up only when every other puzzle is saved.
TEST_F(DealingTest, NextPuzzleIsTheFirstWithoutASavedGame) {
  struct Case {
    const char* what;
    std::vector<std::string> saved;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"none saved", {}, "alpha"},
      {"first two saved", {"alpha", "beta"}, "gamma"},
      {"a gap", {"alpha", "gamma"}, "beta"},
      {"all but the default", {"alpha", "beta", "gamma"}, game::kDefaultPuzzle},
      // Saved jigsaws whose puzzles are gone (deleted outside the game) name nothing of the
      // library: the choice goes by names, never by places in the two lists.
      {"a gone puzzle's save before the first", {"0001gone", "alpha"}, "beta"},
      {"a gone puzzle's save between", {"alpha", "alphabet", "beta"}, "gamma"},
  };
  for (const char* name : {"alpha", "beta", "gamma", "0000sorla"}) lib.add_puzzle(name, {.rows = 1, .cols = 2});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The save folder is emptied and made again, so each case sees only its own saves.
    std::filesystem::remove_all(lib.save_dir());
    std::filesystem::create_directory(lib.save_dir());
    for (const std::string& name : c.saved) lib.add_saved(name);
    game::gnew_page = game::gload_page = 0;
    start("gamma");
    game::gstate = game::game_state::help;
    game::dont_look_first();
    EXPECT_EQ(game::gname, c.expected);
    EXPECT_EQ(game::gstate, game::game_state::jigsaw);
  }
}

// Every puzzle of the library has a saved jigsaw, told by their names: a random other puzzle, also
// when a save of a gone puzzle makes the saved list longer than the library.
TEST_F(DealingTest, NextPuzzleWithEverythingSavedPicksAnotherAtRandom) {
  for (const char* name : {"alpha", "0000sorla"}) {
    lib.add_puzzle(name, {.rows = 1, .cols = 2});
    lib.add_saved(name);
  }
  // Every puzzle is saved and the default is the only puzzle besides "alpha", so the random pick
  // can only be the default.
  for (const bool gone_save : {false, true}) {
    SCOPED_TRACE(gone_save ? "with the save of a gone puzzle" : "the saves of the library alone");
    if (gone_save) lib.add_saved("0001gone");
    game::gnew_page = game::gload_page = 0;
    start("alpha");
    game::dont_look_first();
    EXPECT_EQ(game::gname, game::kDefaultPuzzle);
  }
}

// ---------------------------------------------------------------- the library lists

TEST_F(DealingTest, PuzzleListIsSortedByCharacterCodeWithTheDefaultLast) {
  // Expected order is character-code order: digits, then upper case, then lower case. "0000sorla"
  // is moved to the end although it would sort first. The plain file notes.txt and the name
  // starting with a dot are left out.
  for (const char* name : {"apple", "Zebra", "9995market1", "1000", "0000sorla", "0000extra"}) {
    lib.add_puzzle(name, {.rows = 1, .cols = 1});
  }
  fixture::write_lines(lib.root() + "jigsaws/notes.txt", {"not a puzzle"});
  lib.add_puzzle(".0001half.cutting-99", {.rows = 1, .cols = 1});  // hidden: never listed
  game::new_init();
  EXPECT_EQ(names(game::gnew_list),
            (std::vector<std::string>{"0000extra", "1000", "9995market1", "Zebra", "apple", "0000sorla"}));
  // Entries are numbered from 1 in n. gnew_last holds the count, and the list opens on page 1.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(game::gnew_list[i].n, i + 1);
  EXPECT_EQ(game::gnew_last, 6);
  EXPECT_EQ(game::gnew_page, 1);
}

TEST_F(DealingTest, PuzzleListAlwaysEndsWithTheDefault) {
  // Even an empty library lists the default puzzle.
  game::new_init();
  EXPECT_EQ(names(game::gnew_list), std::vector<std::string>{"0000sorla"});
  EXPECT_EQ(game::gnew_last, 1);
}

TEST_F(DealingTest, SavedListHoldsThePngNamesWithTheDefaultLast) {
  struct Case {
    const char* what;
    std::vector<std::string> files;
    std::vector<std::string> expected;
  };
  // Only names ending in lower-case ".png" count, listed without the extension. "UPPER.PNG",
  // ".png" and "png" are left out. The default comes last only if it has a save, and an empty
  // folder gives an empty list.
  const std::vector<Case> cases = {
      {"empty", {}, {}},
      {"mixed",
       {"apple.png", "apple.txt", "Zebra.png", "0000sorla.png", "0000sorla.txt", "UPPER.PNG", ".png", "prefer.txt",
        "working_on.txt", "png"},
       {"Zebra", "apple", "0000sorla"}},
      {"no default", {"b.png", "a.png", "a.png.txt"}, {"a", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(lib.save_dir());
    std::filesystem::create_directory(lib.save_dir());
    for (const std::string& file : c.files) fixture::write_lines(lib.save_dir() + file, {});
    // load_init also resets gload_page to 1 and numbers the entries from 1 in n.
    game::load_init();
    EXPECT_EQ(names(game::gload_list), c.expected);
    EXPECT_EQ(game::gload_last, static_cast<int>(c.expected.size()));
    EXPECT_EQ(game::gload_page, 1);
    for (size_t i = 0; i < game::gload_list.size(); ++i) EXPECT_EQ(game::gload_list[i].n, static_cast<int>(i) + 1);
  }
}

}  // namespace
