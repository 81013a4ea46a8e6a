// The library pages: the page walk and its slots, the arrows and page keys, the heading, marking
// and killing, and picking a puzzle; through real passes of the main loop where the player would
// press a key or click.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "state/game_state.h"
#include "app/library_commands.h"
#include "kit/kit.h"
#include "kit/kit_test.h"
#include "model/board.h"
#include "screens/library.h"
#include "screens/library_pages.h"
#include "shell/display_modes.h"
#include "shell/resources.h"
#include "support/play_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace game;

constexpr uint32_t kPageColour = 0xE0FFFF;  // (224, 255, 255)
constexpr uint32_t kKillColour = 0xFF0000;
constexpr uint32_t kArrowColours[5] = {0, 0x101010, 0x202020, 0x303030, 0x404040};
constexpr uint32_t kCrossColour = 0x00FF00;

uint32_t rgb_at(const kit::Pixmap& p, int x, int y) { return kit::ReadPixel(p, x, y) & 0xFFFFFF; }

class LibraryTest : public fixture::TableTest {
 protected:
  void SetUp() override {
    fixture::TableTest::SetUp();
    for (int n = 1; n <= 4; ++n) garrow3[n] = kit::LoadImage(fixture::solid_picture(85, 41, kArrowColours[n]), 0);
    gcross = kit::LoadImage(fixture::solid_picture(10, 10, kCrossColour), 0);
  }
  void TearDown() override {
    if (gfull_screen == 1) {
      full_screen();
      kit::FlushEvents();
    }
    for (kit::Image& arrow : garrow3) arrow = nullptr;
    gcross = nullptr;
    fixture::TableTest::TearDown();
  }

  // A puzzle folder holding only its thumbnail (a plain 20 × 15 picture), or nothing at all.
  void add_folder(const std::string& name, bool thumbnail = true, uint32_t colour = 0x808080) {
    const std::string dir = lib_.puzzle_dir(name);
    fs::create_directories(dir);
    if (!thumbnail) return;
    ASSERT_TRUE(kit::SavePixmapPNG(fixture::solid_picture(20, 15, colour), dir + "/tn.png"));
  }
  // n folders "p01", "p02" ... and the default puzzle, which the list always ends with.
  void add_folders(int n) {
    add_folder("0000sorla");
    for (int i = 1; i <= n; ++i) add_folder((i < 10 ? "p0" : "p") + std::to_string(i));
  }

  // The puzzle or saved jigsaw whose slot is under the pointer at (x, y).
  static std::string name_at(int x, int y, bool saved = false) {
    kit::MoveMouse(x, y);
    return saved ? load_which() : new_which();
  }
  // Which of the four arrows the screen shows.
  static std::vector<int> arrows_shown() {
    const kit::Pixmap screen = kit::GrabScreen();
    const int a = gfull_screen == 1 ? 23 : 9;
    const int b = a + (gfull_screen == 1 ? 806 : 610);
    const int x[] = {0, a, a + 87, b, b + 87};
    std::vector<int> shown;
    for (int n = 1; n <= 4; ++n) {
      if (rgb_at(screen, x[n] + 40, 14) == kArrowColours[n]) shown.push_back(n);
    }
    return shown;
  }
  static std::vector<std::string> marked() {
    std::vector<std::string> names;
    for (const tn3_type& e : gnew_list) {
      if (e.marked == 1) names.push_back(e.qx);
    }
    return names;
  }
};

TEST_F(LibraryTest, FiftyFiveFoldersFillOnePageAndOneMoreMakesASecondHoldingTheDefault) {
  add_folders(55);
  press({'N'});
  EXPECT_EQ(gstate, kStateNew1);
  EXPECT_EQ(gnew_last, 56);
  EXPECT_EQ(heading_text(kStateNew1), "Page 1 of 1");
  new_display(kStateNew1);
  EXPECT_EQ(arrows_shown(), std::vector<int>{});

  add_folder("p56");
  gnew_page = 0;
  passes(1);
  EXPECT_EQ(heading_text(kStateNew1), "Page 1 of 2");
  new_display(kStateNew1);
  EXPECT_EQ(arrows_shown(), (std::vector<int>{3, 4}));
  press({kit::KEY_RIGHT});
  EXPECT_EQ(heading_text(kStateNew1), "Page 2 of 2");
  new_display(kStateNew1);
  EXPECT_EQ(arrows_shown(), (std::vector<int>{1, 2}));
  EXPECT_EQ(name_at(8, 66), "0000sorla");
  EXPECT_EQ(name_at(8 + 98, 66), "0000sorla") << "the edge it shares with an empty slot";
  EXPECT_EQ(name_at(8 + 99, 66), "");

  // The large mode holds 90 a page: one page, and back to page 1.
  press({'F'});
  EXPECT_EQ(gnew_page, 1);
  EXPECT_EQ(heading_text(kStateNew1), "Page 1 of 1");
  new_display(kStateNew1);
  EXPECT_EQ(arrows_shown(), std::vector<int>{});
}

TEST_F(LibraryTest, NeighbouringSlotsShareTheirEdgesAndTheFirstSlotWins) {
  add_folders(30);
  for (int i = 1; i <= 30; ++i) lib_.add_saved((i < 10 ? "p0" : "p") + std::to_string(i));
  struct Case {
    int large;
    bool saved;
    int x, y;
    std::string name;
  } const cases[] = {
      {0, false, 8, 66, "p01"},         {0, false, 106, 66, "p01"},       {0, false, 107, 66, "p02"},
      {0, false, 8, 140, "p01"},        {0, false, 8, 141, "p09"},        {0, false, 7, 66, ""},
      {0, false, 8, 65, ""},            {0, false, 8 + 6 * 98 + 98, 66 + 4 * 74, "0000sorla"},
      {0, false, 8 + 7 * 98 + 2, 66 + 3 * 74 + 2, ""},
      {1, false, 23, 66, "p01"},        {1, false, 121, 66, "p01"},       {1, false, 122, 66, "p02"},
      {1, false, 23 + 9 * 98, 66, "p09"}, {1, false, 23 + 9 * 98 + 1, 66, "p10"}, {1, false, 23, 141, "p11"},
      {0, true, 8, 66, "p01"},          {0, true, 204, 66, "p01"},        {0, true, 205, 66, "p02"},
      {0, true, 8, 216, "p05"},         {1, true, 23, 66, "p01"},         {1, true, 23 + 4 * 196 + 1, 66, "p05"},
      {1, true, 23, 215 + 1, "p06"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "large " << c.large << (c.saved ? " saved " : " puzzles ") << c.x << ", " << c.y);
    if (gfull_screen != c.large) full_screen();
    if (c.saved) {
      load_display();
    } else {
      new_display(kStateNew1);
    }
    EXPECT_EQ(name_at(c.x, c.y, c.saved), c.name);
  }
}

TEST_F(LibraryTest, PageWalkPassesOverAFolderWithoutThumbnailSoTheDrawnOneIsTheOnePicked) {
  add_folder("0000sorla");
  add_folder("a", true, 0x0000FF);
  add_folder("b nothing", false);
  add_folder("c \xc3\xa9t\xc3\xa9", true, 0xFFFF00);  // a name with spaces and letters beyond ASCII
  std::ofstream(lib_.root() + "jigsaws/notes.txt") << "a file beside the puzzles";
  new_display(kStateNew1);
  EXPECT_EQ(gnew_last, 4);
  const kit::Pixmap screen = kit::GrabScreen();
  EXPECT_EQ(rgb_at(screen, 8 + 98 + 2, 66 + 2), 0xFFFF00u) << "the second slot shows the third entry";
  EXPECT_EQ(name_at(8 + 98 + 2, 66 + 2), "c \xc3\xa9t\xc3\xa9");
  EXPECT_EQ(name_at(8 + 2 * 98 + 2, 66 + 2), "0000sorla");
  EXPECT_EQ(rgb_at(screen, 8 + 3 * 98 + 2, 66 + 2), kPageColour);

  // A page drawn again reads no file: its thumbnails were kept.
  fs::remove(lib_.puzzle_dir("a") + "/tn.png");
  new_display(kStateNew1);
  EXPECT_EQ(rgb_at(kit::GrabScreen(), 8 + 2, 66 + 2), 0x0000FFu);

  gstate = kStateDelete1;
  mark_all(1);
  EXPECT_EQ(marked(), (std::vector<std::string>{"a", "c \xc3\xa9t\xc3\xa9"})) << "not the one left off the page";
}

TEST_F(LibraryTest, MarksSurvivePageTurnsAndTheKillHintCountsThemOnEveryPage) {
  add_folders(58);
  add_folder("0000extra");  // sorts first: page 1 holds 0000extra and p01 to p55, page 2 p56 to 0000sorla
  press({'K'});
  ASSERT_EQ(gstate, kStateDelete1);
  EXPECT_EQ(heading_text(kStateDelete1), "Page 1 of 2");
  click_at(8 + 98 + 2, 66 + 2);  // p01
  EXPECT_EQ(marked(), std::vector<std::string>{"p01"});
  EXPECT_EQ(heading_text(kStateDelete1), "Page 1 of 2   Press K to Kill 1 jigsaw");
  new_display(kStateDelete1);
  const kit::Pixmap screen = kit::GrabScreen();
  EXPECT_EQ(rgb_at(screen, 8 + 98 + 2, 66 + 2), kCrossColour);
  EXPECT_EQ(rgb_at(screen, 8 + 98, 66 + 40), kKillColour);

  press({kit::KEY_RIGHT});
  click_at(8 + 98 + 2, 66 + 2);      // p57
  click_at(8 + 2 * 98 + 2, 66 + 2);  // p58
  EXPECT_EQ(heading_text(kStateDelete1), "Page 2 of 2   Press K to Kill 3 jigsaws");
  press({'N', 'K', kit::KEY_LEFT});  // to the new-puzzle pages and back
  EXPECT_EQ(heading_text(kStateDelete1), "Page 1 of 2   Press K to Kill 3 jigsaws");
  click_at(8 + 98 + 2, 66 + 2);  // p01 again: unmarked
  EXPECT_EQ(marked(), (std::vector<std::string>{"p57", "p58"}));

  // A name beginning "0000" is never marked by a click, but the click is taken.
  gauto_help = 1;
  click_at(8 + 2, 66 + 2);
  EXPECT_EQ(gstate, kStateDelete1);
  EXPECT_EQ(marked(), (std::vector<std::string>{"p57", "p58"}));

  // A marks the whole page but the default puzzle; U unmarks the page.
  press({kit::KEY_RIGHT, 'A'});
  EXPECT_EQ(marked(), (std::vector<std::string>{"p56", "p57", "p58"}));
  press({kit::KEY_LEFT, 'A'});
  EXPECT_EQ(marked().size(), 56u + 3);
  EXPECT_EQ(marked().front(), "0000extra");
  press({'U'});
  EXPECT_EQ(marked(), (std::vector<std::string>{"p56", "p57", "p58"}));
  gauto_help = 0;
}

TEST_F(LibraryTest, ArrowClicksAreTakenWhereverTheyTurnThePageOrNot) {
  add_folders(120);  // three pages
  gauto_help = 1;   // a click no page takes opens help
  press({'N'});
  struct Case {
    int x, y;
    int page_after;
    bool taken;
  } const cases[] = {
      {9, 12, 1, true},              // first page, while on page 1
      {9 + 84, 52, 1, true},         // its far corner
      {9 + 85, 30, 1, false},        // between the arrows
      {9, 11, 1, false},             // above
      {619 + 84, 52, 2, true},       // next
      {619 + 87, 12, 3, true},       // last
      {619 + 87 + 84, 30, 3, true},  // last again: stays, still taken
      {96, 30, 2, true},             // previous
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    gstate = kStateNew1;
    click_at(c.x, c.y);
    EXPECT_EQ(gnew_page, c.page_after);
    EXPECT_EQ(gstate, c.taken ? kStateNew1 : kStateHelp);
  }
  gauto_help = 0;
}

TEST_F(LibraryTest, PageKeysTurnOnlyLibraryPagesAndStopAtTheEnds) {
  add_folders(60);
  for (const char* name : {"a", "b"}) lib_.add_saved(name);
  new_display(kStateNew1);
  gstate = kStateJigsaw;
  press({kit::KEY_RIGHT});
  EXPECT_EQ(gnew_page, 1);
  press({'N', kit::KEY_RIGHT, kit::KEY_RIGHT});
  EXPECT_EQ(gnew_page, 2);
  press({kit::KEY_LEFT, kit::KEY_LEFT});
  EXPECT_EQ(gnew_page, 1);
  press({'L', kit::KEY_RIGHT});
  EXPECT_EQ(gload_page, 1);
  EXPECT_EQ(heading_text(kStateLoad1), "Saved Jigsaws    Page 1 of 1");
}

TEST_F(LibraryTest, NewPagePickDealsThatPuzzle) {
  add_folder("0000sorla");
  lib_.add_puzzle("b");
  load(2, 2);
  press({'N'});
  click_at(8 + 2, 66 + 2);
  EXPECT_EQ(gstate, kStateJigsaw);
  EXPECT_EQ(gname, "b");
  EXPECT_EQ(gtot, 6);
}

// The kill removes the marked puzzle folders and their saved jigsaws, and nothing else: not the
// other puzzles, not what a link in the library points to; then the default puzzle is dealt.
TEST_F(LibraryTest, KillRemovesMarkedFoldersAndTheirSavesAndNothingElse) {
  lib_.add_puzzle("0000sorla");
  for (const char* name : {"a", "b", "c"}) add_folder(name);
  for (const char* name : {"a", "c"}) lib_.add_saved(name);
  const std::string outside = lib_.root() + "outside";
  fs::create_directories(outside + "/keep");
  std::ofstream(outside + "/keep/tn.png") << "";
  ASSERT_TRUE(kit::SavePixmapPNG(fixture::solid_picture(20, 15, 0x123456), outside + "/tn.png"));
  fs::create_directory_symlink(outside, lib_.puzzle_dir("d link"));
  fs::create_symlink(outside + "/keep", lib_.puzzle_dir("a") + "/inner link");
  load(2, 2);
  gmov = 3;  // carried into the kill pages

  press({'K'});
  for (int slot : {1, 4}) click_at(8 + 98 * (slot - 1) + 2, 66 + 2);  // "a" and "d link"
  ASSERT_EQ(marked(), (std::vector<std::string>{"a", "d link"}));
  press({'K', 'Y'});  // the kill and yes to its question
  EXPECT_FALSE(fs::exists(lib_.puzzle_dir("a")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(lib_.puzzle_dir("d link"))));
  EXPECT_FALSE(fs::exists(lib_.save_dir() + "a.png"));
  EXPECT_FALSE(fs::exists(lib_.save_dir() + "a.txt"));
  for (const std::string& kept : {lib_.puzzle_dir("b"), lib_.puzzle_dir("c"), lib_.save_dir() + "c.png",
                                  lib_.save_dir() + "c.txt", outside + "/tn.png", outside + "/keep/tn.png"})
    EXPECT_TRUE(fs::exists(kept)) << kept;
  EXPECT_EQ(gstate, kStateJigsaw);
  EXPECT_EQ(gname, "0000sorla");
  EXPECT_EQ(gmov, 0);
  EXPECT_EQ(gnew_page, 0);
  EXPECT_EQ(gload_page, 0);
  press({'N'});
  EXPECT_EQ(gnew_last, 4);  // b, c, t and the default

  // The kill with nothing marked kills nothing and leaves the puzzle in play on the table.
  load(2, 2);
  press({'K', 'K'});
  EXPECT_EQ(gname, "t");
  EXPECT_EQ(gstate, kStateDelete1);
  EXPECT_TRUE(fs::exists(lib_.puzzle_dir("t")));
}

// The kill page's help: drawn over the red page, its rows A and U mark and unmark the page, and
// its row K asks to kill.
TEST_F(LibraryTest, KillPageHelpRowsMarkAndKill) {
  lib_.add_puzzle("0000sorla");
  for (const char* name : {"a", "b"}) add_folder(name);
  press({'K', 'H'});
  ASSERT_EQ(gstate, kStateHelp);
  ASSERT_TRUE(ghelp[4]);
  EXPECT_EQ(rgb_at(kit::GrabScreen(), 2, 598), kKillColour) << "the kill page behind";
  const int cx = (800 - kit::ImageWidth(ghelp[4])) / 2;
  const int cy = (600 - kit::ImageHeight(ghelp[4])) / 2;
  // Rows "ADFHKLNQSU-": six in the first column from cy + 16, 29 pixels apart.
  auto click_row = [&](int i) {
    const bool first = i <= 6;
    click_at(cx + (first ? 15 : 327) + 151, cy + 16 + 29 * (first ? i - 1 : i - 7) + 14);
  };
  click_row(1);  // A
  EXPECT_EQ(marked(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(gstate, kStateHelp);
  click_row(10);  // U
  EXPECT_EQ(marked(), std::vector<std::string>{});
  click_row(1);
  click_row(5);  // K
  EXPECT_EQ(gpop, "K");
  press({'Y'});
  EXPECT_EQ(gstate, kStateJigsaw);
  EXPECT_FALSE(fs::exists(lib_.puzzle_dir("a")));
  EXPECT_FALSE(fs::exists(lib_.puzzle_dir("b")));
  EXPECT_EQ(gname, "0000sorla");
}

}  // namespace
