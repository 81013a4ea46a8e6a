// Unsaved progress: what the table holds that no saved jigsaw does, which moves, turns, joins and
// the boxes make and a deal, a restore or a save clear; and the commands that would throw it
// away, which ask first while there is any. Through real passes of the main loop, as the player
// plays.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/deal_commands.h"
#include "kit/kit.h"
#include "kit/kit_test.h"
#include "model/board.h"
#include "model/box_contents.h"
#include "model/table_reach.h"
#include "saves/save_files.h"
#include "saves/save_format.h"
#include "screens/library.h"
#include "screens/popups.h"
#include "screens/screen_geometry.h"
#include "shell/display_modes.h"
#include "shell/end_program.h"
#include "shell/resources.h"
#include "shows/anim.h"
#include "state/game_state.h"
#include "support/play_fixture.h"
#include "support/puzzle_fixture.h"

namespace fs = std::filesystem;

namespace {

using namespace game;

std::string file_text(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The table: the 3 × 3 puzzle "t" at home, beside the puzzles "a" (with a saved jigsaw of its own,
// every piece loose) and the default puzzle. The pictures of the data folder are loaded, so that
// the questions are the game's own.
class UnsavedWorkTest : public fixture::TableTest {
 protected:
  void SetUp() override {
    fixture::TableTest::SetUp();
    fs::remove_all(lib_.save_dir());
    fs::create_directories(lib_.save_dir());
    for (const char* name : {"0000sorla", "a"}) lib_.add_puzzle(name);
    save_loose("a", 6);
    load(3, 3);
    load_start_pictures();
    kit::SetMilliSecsForTest(1000);  // the shows run on the test's clock
  }
  void TearDown() override {
    kit::SetMilliSecsForTest(-1);
    if (gfull_screen == 1) full_screen();
    fixture::TableTest::TearDown();
  }

  // A saved jigsaw of the puzzle: every piece loose, apart, upright.
  void save_loose(const std::string& name, int pieces) {
    saved_jigsaw saved;
    saved.pieces.assign(size_t(pieces) + 1, saved_piece{});
    saved.z.assign(size_t(pieces) + 1, 0);
    for (int k = 1; k <= pieces; ++k) {
      saved.pieces[size_t(k)] = {100 + 50 * k, 300, 0, 1, 0, 0};
      saved.z[size_t(k)] = k;
    }
    ASSERT_TRUE(write_state(lib_.save_dir() + name + kStateEnding, saved));
    fixture::write_lines(lib_.save_dir() + name + kThumbnailEnding, {});  // listed, drawn as a placeholder
  }

 public:
  // The player's work: piece 5 carried from its home to (600, 450) and put down there.
  static void move_piece_5() {
    click_at(140, 140);
    move_to(600, 450);
    press_button(1);
  }
  static bool table_kept() { return gname == "t" && gpiece[5].x == 600 && gpiece[5].y == 450; }
  // The question's yes button, where the picture centred on the 800 × 600 screen has it.
  static void click_yes() {
    click_at((800 - kit::ImageWidth(gleave_img)) / 2 + geometry::kPopupYes.x1 + 10,
             (600 - kit::ImageHeight(gleave_img)) / 2 + geometry::kPopupYes.y1 + 10);
  }
  // The first slot of a library page: "a" on both.
  static void click_first_slot() { click_at(8 + 5, 66 + 5); }
  static void run_show() {
    for (int i = 0; i < 300 && gstate == game_state::anim; ++i) {
      kit::Delay(20);
      kit::PostTick();
      passes(1);
    }
  }
  static bool finished_and_home() {
    for (int k = 1; k <= gtot; ++k) {
      if (gpiece[k].x != gpiece[k].x0 || gpiece[k].y != gpiece[k].y0 || gpiece[k].gp != 1) return false;
    }
    return true;
  }
};

TEST_F(UnsavedWorkTest, TheTableKnowsWhenItHoldsUnsavedProgress) {
  const struct {
    const char* what;
    std::function<void()> play;
    int progress;
  } cases[] = {
      {"a piece carried elsewhere", [] { UnsavedWorkTest::move_piece_5(); }, 1},
      {"a piece picked up and put down where it lay, away from its neighbours",
       [] {
         place(5, 600, 450);
         click_at(600, 450);
         press_button(1);
       },
       0},
      {"a right click turns a piece", [] { click_at(140, 140, 2); }, 1},
      {"a piece joined to its neighbour",
       [] {
         place(5, 300, 300);
         click_at(300, 300);
         move_to(141, 141);
         press_button(1);
       },
       1},
      {"tidied",
       [] {
         move_to(400, 300);
         press({'T'});
       },
       1},
      {"put into a box", [] { put_in_box(5); }, 1},
      {"showing and hiding, the swatch, the preview",
       [] {
         press({'E', 'E', 'G', 'O', 'Z', 'A', '1', 'C', 'P'});
       },
       0},
      {"the replay of the show on a fresh table",
       [] {
         press({'7', '7', '7'});
         UnsavedWorkTest::run_show();
       },
       0},
      {"moved, then saved",
       [] {
         UnsavedWorkTest::move_piece_5();
         press({'S'});
       },
       0},
      {"moved, then dealt again",
       [] {
         UnsavedWorkTest::move_piece_5();
         press({'R', 'Y'});
       },
       0},
      {"moved, then fetched from the saved pages",
       [] {
         UnsavedWorkTest::move_piece_5();
         press({'L'});
         UnsavedWorkTest::click_first_slot();
         press({'Y'});
       },
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    EXPECT_EQ(gunsaved_progress, 0) << "a table laid out afresh";
    c.play();
    EXPECT_EQ(gunsaved_progress, c.progress);
    EXPECT_EQ(gpop, popup::none);
    TearDown();
  }
}

// Each command that replaces the table, played on a table with the player's work on it or on a
// fresh one, and answered every way.
TEST_F(UnsavedWorkTest, CommandsThatReplaceTheTableAskWhileItHoldsUnsavedProgress) {
  enum outcome { kept, asked, dealt_a, restored_a, easy, replayed };
  const struct {
    const char* what;
    bool work;  // piece 5 moved first
    std::function<void()> play;
    outcome then;
    game_state state;
  } cases[] = {
      // A click on the new-puzzle pages.
      {"new page, no work: dealt at once", false,
       [] {
         press({'N'});
         click_first_slot();
       },
       dealt_a, game_state::jigsaw},
      {"new page: asked, on the page", true,
       [] {
         press({'N'});
         click_first_slot();
       },
       asked, game_state::new1},
      {"new page, Y", true,
       [] {
         press({'N'});
         click_first_slot();
         press({'Y'});
       },
       dealt_a, game_state::jigsaw},
      {"new page, yes clicked", true,
       [] {
         press({'N'});
         click_first_slot();
         click_yes();
       },
       dealt_a, game_state::jigsaw},
      {"new page, another key", true,
       [] {
         press({'N'});
         click_first_slot();
         press({'C'});
       },
       kept, game_state::new1},
      {"new page, Esc", true,
       [] {
         press({'N'});
         click_first_slot();
         press({kit::KEY_ESCAPE});
       },
       kept, game_state::new1},
      {"new page, L", true,
       [] {
         press({'N'});
         click_first_slot();
         press({'L'});
       },
       kept, game_state::new1},
      {"new page, a click beside yes", true,
       [] {
         press({'N'});
         click_first_slot();
         click_at(20, 580);
       },
       kept, game_state::new1},
      // A click on the saved pages.
      {"saved page, no work: restored at once", false,
       [] {
         press({'L'});
         click_first_slot();
       },
       restored_a, game_state::jigsaw},
      {"saved page: asked", true,
       [] {
         press({'L'});
         click_first_slot();
       },
       asked, game_state::load1},
      {"saved page, Y", true,
       [] {
         press({'L'});
         click_first_slot();
         press({'Y'});
       },
       restored_a, game_state::jigsaw},
      {"saved page, another key", true,
       [] {
         press({'L'});
         click_first_slot();
         press({'Q'});
       },
       kept, game_state::load1},
      // V, as R does, asks always.
      {"V asks", false, [] { press({'V'}); }, asked, game_state::jigsaw},
      {"V twice", true,
       [] {
         press({'V', 'V'});
       },
       kept, game_state::jigsaw},
      {"V, another key", true,
       [] {
         press({'V', 'C'});
       },
       kept, game_state::jigsaw},
      {"V, Y", true,
       [] {
         press({'V', 'Y'});
       },
       easy, game_state::jigsaw},
      {"V, yes clicked", true,
       [] {
         press({'V'});
         click_yes();
       },
       easy, game_state::jigsaw},
      // 7, 7, 7 on an unfinished table.
      {"7 7 7, no work: replayed at once", false,
       [] {
         press({'7', '7', '7'});
       },
       replayed, game_state::anim},
      {"7 7 7: asked", true,
       [] {
         press({'7', '7', '7'});
       },
       asked, game_state::jigsaw},
      {"7 7 7, Y", true,
       [] {
         press({'7', '7', '7', 'Y'});
       },
       replayed, game_state::anim},
      {"7 7 7, 7", true,
       [] {
         press({'7', '7', '7', '7'});
       },
       kept, game_state::jigsaw},
      {"7 7 7, a click beside yes", true,
       [] {
         press({'7', '7', '7'});
         click_at(20, 580);
       },
       kept, game_state::jigsaw},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.work) move_piece_5();
    ASSERT_EQ(gunsaved_progress, c.work ? 1 : 0);
    const std::string saved_a = file_text(lib_.save_dir() + "a.txt");
    c.play();
    EXPECT_EQ(gstate, c.state);
    switch (c.then) {
      case kept:
        EXPECT_TRUE(table_kept());
        EXPECT_EQ(gpop, popup::none);
        break;
      case asked:
        EXPECT_EQ(gname, "t");
        EXPECT_TRUE(!c.work || table_kept());
        EXPECT_NE(gpop, popup::none);
        break;
      case dealt_a:
        EXPECT_EQ(gname, "a");
        EXPECT_EQ(gunsaved_progress, 0);
        break;
      case restored_a:
        EXPECT_EQ(gname, "a");
        EXPECT_EQ(gpiece[1].x, 150) << "as saved";
        break;
      case easy:
        EXPECT_EQ(gname, "t");
        EXPECT_EQ(gfull_screen, 1);
        EXPECT_EQ(gunsaved_progress, 0);
        break;
      case replayed:
        run_show();
        EXPECT_TRUE(finished_and_home());
        break;
    }
    EXPECT_EQ(file_text(lib_.save_dir() + "a.txt"), saved_a) << "the saved jigsaw is never touched";
    TearDown();
  }
}

// The question names the command: each its own picture.
TEST_F(UnsavedWorkTest, EachQuestionIsItsOwnPicture) {
  move_piece_5();
  const struct {
    std::function<void()> ask;
    popup pop;
    const kit::Image* picture;
  } cases[] = {
      {[] {
         press({'N'});
         click_first_slot();
       },
       popup::leave_table, &gleave_img},
      {[] { press({'V'}); }, popup::easy_deal, &geasy_deal_img},
      {[] {
         press({'7', '7', '7'});
       },
       popup::replay, &greplay_img},
  };
  for (const auto& c : cases) {
    c.ask();
    ASSERT_EQ(gpop, c.pop);
    ASSERT_TRUE(*c.picture) << c.pop;
    passes(1);
    const kit::Pixmap screen = kit::GrabScreen();
    const kit::Pixmap picture = kit::LockImage(*c.picture);
    const int x0 = (800 - picture->width) / 2, y0 = (600 - picture->height) / 2;
    int same = 0;
    for (int y = 0; y < picture->height; y += 3)
      for (int x = 0; x < picture->width; x += 3)
        same += (kit::ReadPixel(screen, x0 + x, y0 + y) & 0xFFFFFF) == (kit::ReadPixel(picture, x, y) & 0xFFFFFF);
    EXPECT_GT(same, picture->width * picture->height / 9 * 9 / 10) << c.pop;
    press({'C'});
    if (gstate != game_state::jigsaw) press({kit::KEY_ESCAPE});
  }
}

// A carried piece goes down where it is before a show starts: the finished picture never follows
// the pointer.
TEST_F(UnsavedWorkTest, ACarriedPieceIsPutDownBeforeTheReplay) {
  click_at(140, 140);  // picked up, not moved: no work yet
  ASSERT_EQ(gmov, 5);
  press({'7', '7', '7'});
  EXPECT_EQ(gmov, 0);
  EXPECT_EQ(gstate, game_state::anim);
  run_show();
  move_to(700, 500);
  EXPECT_TRUE(finished_and_home()) << "the finished picture stays where the show left it";
}

// S replaces a saved jigsaw only of the game on the table without asking: one of another game of
// the same puzzle is named first.
TEST_F(UnsavedWorkTest, SaveAsksBeforeReplacingTheSavedJigsawOfAnotherGame) {
  const std::string path = lib_.save_dir() + "t.txt";
  const struct {
    const char* what;
    std::function<void()> play;
    bool asks;
  } cases[] = {
      {"the first save of a puzzle", [] {}, false},
      {"saved, then moved",
       [] {
         press({'S'});
         move_piece_5();
       },
       false},
      {"saved, dealt again, moved",
       [] {
         press({'S', 'R', 'Y'});
         move_piece_5();
       },
       true},
      {"saved, another puzzle, this one dealt afresh",
       [] {
         press({'S', 'Q', 'Y', 'N'});
         click_at(8 + 98 + 5, 66 + 5);  // the second slot: "t"
       },
       true},
      {"saved, restored from the saved pages, moved",
       [] {
         press({'S', 'R', 'Y', 'L'});
         click_at(8 + 196 + 5, 66 + 5);  // the second slot: "t"
         move_piece_5();
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    c.play();
    ASSERT_EQ(gname, "t");
    const std::string before = file_text(path);
    press({'S'});
    if (!c.asks) {
      EXPECT_EQ(gpop, popup::none);
      EXPECT_NE(file_text(path), before) << "saved at once";
      TearDown();
      continue;
    }
    EXPECT_EQ(gpop, popup::replace_save);
    EXPECT_EQ(gpop_line, "Replace your saved jigsaw (0 / 9)?");
    EXPECT_EQ(file_text(path), before);
    press({'S'});
    EXPECT_EQ(gpop, popup::none) << "S again closes the question";
    press({'S', 'C'});
    EXPECT_EQ(file_text(path), before) << "another key keeps the saved jigsaw";
    press({'S', 'Y'});
    EXPECT_NE(file_text(path), before) << "yes saves";
    EXPECT_EQ(gunsaved_progress, 0);
    press({'S'});
    EXPECT_EQ(gpop, popup::none) << "the saved jigsaw is this game's now";
    TearDown();
  }
}

// S during the opening show over a saved default puzzle asks too.
TEST_F(UnsavedWorkTest, SaveDuringTheOpeningShowAsksOverASavedDefaultPuzzle) {
  save_loose("0000sorla", 6);
  const std::string path = lib_.save_dir() + "0000sorla.txt";
  const std::string before = file_text(path);
  gname = "0000sorla";
  ASSERT_TRUE(load_fixed("0000sorla"));
  gstate = game_state::title;
  gstart = 1;
  gmouse_visible = 0;
  passes(3);
  ASSERT_EQ(gstate, game_state::anim);
  press({'S'});
  EXPECT_EQ(gstart, 0) << "the show is over";
  EXPECT_EQ(gpop, popup::replace_save);
  EXPECT_EQ(file_text(path), before);
  press({'Y'});
  EXPECT_NE(file_text(path), before);
}

// Whatever the size, every loose piece and every group can be reached: V then F brings the easy
// deal's column in from beyond the small table's edge.
TEST_F(UnsavedWorkTest, EasyDealThenTheSmallTableLeavesEveryPieceWithinReach) {
  press({'V', 'Y'});
  ASSERT_EQ(gfull_screen, 1);
  press({'F'});
  ASSERT_EQ(gfull_screen, 0);
  for (int k = 1; k <= gtot; ++k) {
    EXPECT_GE(gpiece[k].x, 0) << k;
    EXPECT_LT(gpiece[k].x, 800) << k;
    EXPECT_GE(gpiece[k].y, 0) << k;
    EXPECT_LT(gpiece[k].y, 600) << k;
  }
  EXPECT_EQ(gunsaved_progress, 0) << "the game's doing, not the player's";
}

// Pieces beyond the edge come in the shortest way, each wholly on the table by the edge it lay
// beyond; a group moves whole, by what its piece nearest the table needs; a group with a piece
// within reach, and every piece within reach, stays. A table that has just become smaller keeps
// the middle of every piece on it; a saved table is left as the player laid it, pieces hanging over
// the edge too, and only pieces wholly beyond it come in.
TEST_F(UnsavedWorkTest, PiecesBeyondTheTableComeInByTheEdgeTheyLayBeyond) {
  const struct {
    const char* what;
    reach enough;
    int x, y;  // piece 5, alone, 40 × 40
    int to_x, to_y;
  } loose[] = {
      {"beyond the right edge", reach::middle, 850, 300, 780, 300},
      {"below", reach::middle, 300, 705, 300, 580},
      {"left of the table", reach::middle, -30, 300, 20, 300},
      {"above", reach::middle, 300, -15, 300, 20},
      {"beyond a corner", reach::middle, 900, 700, 780, 580},
      {"its middle on the table", reach::middle, 809, 609, 809, 609},
      {"its middle just beyond", reach::middle, 810, 300, 780, 300},
      {"hanging over the edge of a saved table", reach::some, 819, 300, 819, 300},
      {"wholly beyond the edge of a saved table", reach::some, 820, 300, 780, 300},
      {"wholly above a saved table", reach::some, 300, -21, 300, 20},
  };
  for (const auto& c : loose) {
    SCOPED_TRACE(c.what);
    place(5, c.x, c.y);
    bring_within_reach(800, 600, c.enough);
    EXPECT_EQ(gpiece[5].x, c.to_x);
    EXPECT_EQ(gpiece[5].y, c.to_y);
  }
  // Pieces 1 and 2 joined, beyond the right edge: piece 1, the nearer, comes in to 780.
  place(5, 140, 140);
  place(1, 850, 300);
  place(2, 890, 300);
  group({1, 2}, 1);
  bring_within_reach(800, 600, reach::middle);
  EXPECT_EQ(gpiece[1].x, 780);
  EXPECT_EQ(gpiece[2].x, 820) << "the group keeps its shape";
  bring_within_reach(800, 600, reach::middle);
  EXPECT_EQ(gpiece[1].x, 780) << "within reach now";
}

// A table saved with pieces wholly beyond the small table's edge (the easy deal's column, by a
// game before this one) comes back with them within reach.
TEST_F(UnsavedWorkTest, ASavedTableWithPiecesBeyondTheEdgeComesBackWithThemWithinReach) {
  saved_jigsaw saved;
  saved.pieces.assign(10, saved_piece{});
  saved.z.assign(10, 0);
  for (int k = 1; k <= 9; ++k) {
    saved.pieces[size_t(k)] = {k <= 5 ? 850 : gpiece[k].x0, k <= 5 ? 30 + 75 * k : gpiece[k].y0, 0, 1, 0, 0};
    saved.z[size_t(k)] = k;
  }
  ASSERT_TRUE(write_state(lib_.save_dir() + "t.txt", saved));
  fixture::write_lines(lib_.save_dir() + "t.png", {});
  press({'L'});
  click_at(8 + 196 + 5, 66 + 5);  // the second slot: "t"
  ASSERT_EQ(gstate, game_state::jigsaw);
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(gpiece[k].x, 780) << k;
    EXPECT_LT(gpiece[k].y, 600) << k;
  }
  EXPECT_EQ(gpiece[9].x, gpiece[9].x0) << "the others as saved";
}

}  // namespace
