// What the player does again and again leaves nothing behind: after a thousand deals, hundreds of
// restores (with a save now and then), and hundreds of library pages turned and drawn, the game
// holds no more open files and no more textures than before. Through real passes of the main
// loop, key by key and click by click, on small puzzles so that the many rounds stay quick.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/deal_commands.h"
#include "kit/kit.h"
#include "kit/kit_test.h"
#include "model/board.h"
#include "model/dealing.h"
#include "screens/library.h"
#include "screens/popups.h"
#include "shell/error_screen.h"
#include "shell/resources.h"
#include "shell/sound.h"
#include "state/game_state.h"
#include "support/play_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace game;

// What the game holds: its open files (every descriptor of the process) and the kit's textures.
struct Held {
  int files = 0;
  int textures = 0;
  bool operator==(const Held&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Held& h) {
  return out << h.files << " open files, " << h.textures << " textures";
}

int open_files() {
  int n = 0;
  for ([[maybe_unused]] const fs::directory_entry& fd : fs::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

Held held() { return {open_files(), kit::LiveTexturesForTest()}; }

class LeftBehindTest : public fixture::TableTest {
 protected:
  void SetUp() override {
    fixture::TableTest::SetUp();
    take_errors_for_test();
    kit::SetSyncForTest(false);  // hundreds of saves; what reaches the disk when does not matter here
    // Two small puzzles: the default one and "a", which the library lists first.
    lib_.add_puzzle(kDefaultPuzzle);
    lib_.add_puzzle("a");
    ASSERT_TRUE(load_fixed("a"));
    gname = "a";
    shuffle();
    // The sound device opens with the first sound and announces itself with events of its own.
    magic();
    kit::FlushEvents();
  }
  void TearDown() override {
    kit::SetSyncForTest(true);
    fixture::TableTest::TearDown();
  }

  // Saves the table with piece 1 at (x, 300), then moves it away.
  static void save_with_piece_at(int x) {
    place(1, x, 300);
    press({'S'});
    place(1, 700, 500);
  }
};

TEST_F(LeftBehindTest, AThousandDealsLeaveNoFileOrTextureBehind) {
  // Deals of another puzzle (Q), of this one again (R) and of the first unsaved one, "a" (D),
  // each answered yes; a round ends on "a" as it began.
  const std::vector<int> deals[] = {{'Q', 'Y'}, {'R', 'Y'}, {'D', 'Y'}};
  for (const std::vector<int>& deal : deals) press(deal);  // the first of everything is loaded
  ASSERT_EQ(gname, "a");
  const Held before = held();
  int dealt = 0;
  for (int round = 0; round < 334; ++round) {
    for (const std::vector<int>& deal : deals) {
      gfinale = 1;  // each deal arms the completion show again
      press(deal);
      dealt += gfinale == 0;
    }
  }
  EXPECT_EQ(dealt, 1002);
  EXPECT_EQ(gname, "a");
  EXPECT_EQ(held(), before);
  EXPECT_TRUE(take_errors_for_test().empty());
}

TEST_F(LeftBehindTest, APuzzleDealtAfterALargerOneHoldsOnlyItsOwnPieces) {
  // "a" has six pieces; the pieces of a larger puzzle dealt and drawn before it are let go with
  // their textures.
  passes(1);
  const Held small = held();
  lib_.add_puzzle("large", {.rows = 6, .cols = 8});
  ASSERT_TRUE(load_fixed("large"));
  ASSERT_EQ(gtot, 48);
  shuffle();
  passes(1);
  ASSERT_GT(held().textures, small.textures + 40) << "the large puzzle's pieces drawn";
  ASSERT_TRUE(load_fixed("a"));
  ASSERT_EQ(gtot, 6);
  shuffle();
  passes(1);
  EXPECT_EQ(held(), small);
}

TEST_F(LeftBehindTest, HundredsOfRestoresLeaveNoFileOrTextureBehind) {
  // A restore by the fetch key (=, yes) and one picked from the saved-jigsaw page, each after
  // piece 1 was moved away. A save (the costly part: a screenshot scaled into a thumbnail) every
  // tenth restore, with piece 1 somewhere else each time.
  const auto fetch = [] { press({kit::KEY_EQUALS, 'Y'}); };
  const auto pick = [] {
    press({'L'});
    click_at(8 + 20, 66 + 20);  // the first slot
  };
  save_with_piece_at(200);
  fetch();
  pick();
  const Held before = held();
  int restored = 0, saved_x = 0;
  for (int i = 0; i < 300; ++i) {
    if (i % 10 == 0) {
      saved_x = 100 + i / 10;
      save_with_piece_at(saved_x);
    }
    place(1, 700, 500);
    if (i % 2 == 0) {
      fetch();
    } else {
      pick();
    }
    restored += gpiece[1].x == saved_x && gstate == game_state::jigsaw;
  }
  EXPECT_EQ(restored, 300);
  EXPECT_EQ(held(), before);
  EXPECT_TRUE(take_errors_for_test().empty());
}

TEST_F(LeftBehindTest, HundredsOfLibraryPagesLeaveNoFileOrTextureBehind) {
  // Sixty more puzzles, so that the library has two pages in the small mode.
  for (int i = 1; i <= 60; ++i) {
    const std::string name = "p" + std::to_string(100 + i);
    fs::create_directories(lib_.puzzle_dir(name));
    ASSERT_TRUE(kit::SavePixmapPNG(fixture::solid_picture(20, 15, 0x808080), lib_.puzzle_dir(name) + "/tn.png"));
  }
  // New-puzzle and kill pages turned forth and back, and the saved page, read afresh after a save
  // every tenth time; each left with Esc, and the quit question that Esc puts on the table
  // answered with Y.
  const auto visit = [](bool save) {
    int turned = 0;
    for (int page_key : {'N', 'K'}) {
      press({page_key, kit::KEY_RIGHT});
      turned += gnew_page == 2;
      press({kit::KEY_LEFT, kit::KEY_ESCAPE, 'Y'});
      turned += gnew_page == 1 && gstate == game_state::jigsaw && gpop == popup::none;
    }
    if (save) save_with_piece_at(200);
    press({'L'});
    turned += gload_page == 1 && gstate == game_state::load1;
    press({kit::KEY_ESCAPE, 'Y'});
    return turned;
  };
  visit(true);
  const Held before = held();
  int seen = 0;
  for (int i = 0; i < 150; ++i) seen += visit(i % 10 == 0);
  EXPECT_EQ(seen, 150 * 5);
  EXPECT_EQ(held(), before);
  EXPECT_TRUE(take_errors_for_test().empty());
}

}  // namespace
