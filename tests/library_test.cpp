// The library pages: the page walk and its slots, the arrows and page keys, the heading, marking
// and killing, and picking a puzzle; through real passes of the main loop where the player would
// press a key or click.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/deal_commands.h"
#include "app/library_commands.h"
#include "cutter/cutter.h"
#include "kit/kit.h"
#include "kit/kit_test.h"
#include "model/board.h"
#include "model/puzzle_format.h"
#include "screens/hidden_puzzles.h"
#include "screens/library.h"
#include "screens/library_pages.h"
#include "screens/popups.h"
#include "shell/display_modes.h"
#include "shell/error_screen.h"
#include "shell/resources.h"
#include "state/game_state.h"
#include "support/play_fixture.h"
#include "support/temp_home.h"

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
    fixture::load_test_fonts();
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
    add_folder_at(lib_.puzzle_dir(name), thumbnail, colour);
  }
  // The same in the player's own library.
  void add_own(const std::string& name, bool thumbnail = true, uint32_t colour = 0x808080) {
    add_folder_at(lib_.own_dir() + name, thumbnail, colour);
  }
  static void add_folder_at(const std::string& dir, bool thumbnail, uint32_t colour) {
    fs::create_directories(dir);
    if (!thumbnail) return;
    ASSERT_TRUE(kit::SavePixmapPNG(fixture::solid_picture(20, 15, colour), dir + "/tn.png"));
  }
  // A thumbnail of the size the cutter makes, in one colour, and the grid lines of "pieces.txt".
  static void add_full_size(const std::string& dir, uint32_t colour, int rows, int cols) {
    fs::create_directories(dir);
    ASSERT_TRUE(kit::SavePixmapPNG(fixture::solid_picture(kThumbWidth, kThumbHeight, colour), dir + "/tn.png"));
    fixture::write_lines(dir + "/pieces.txt", {std::to_string(rows), std::to_string(cols)});
  }
  // The names of the puzzle list, in list order.
  static std::vector<std::string> listed() {
    std::vector<std::string> names;
    for (const tn3_type& e : gnew_list) names.push_back(e.qx);
    return names;
  }
  static const tn3_type& entry(const std::vector<tn3_type>& list, const std::string& name) {
    static const tn3_type none;
    for (const tn3_type& e : list) {
      if (e.qx == name) return e;
    }
    return none;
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
  EXPECT_EQ(gstate, game_state::new1);
  EXPECT_EQ(gnew_last, 56);
  EXPECT_EQ(heading_text(game_state::new1), "New Puzzles    Page 1 of 1");
  new_display(game_state::new1);
  EXPECT_EQ(arrows_shown(), std::vector<int>{});

  add_folder("p56");
  gnew_page = 0;
  passes(1);
  EXPECT_EQ(heading_text(game_state::new1), "New Puzzles    Page 1 of 2");
  new_display(game_state::new1);
  EXPECT_EQ(arrows_shown(), (std::vector<int>{3, 4}));
  press({kit::KEY_RIGHT});
  EXPECT_EQ(heading_text(game_state::new1), "New Puzzles    Page 2 of 2");
  new_display(game_state::new1);
  EXPECT_EQ(arrows_shown(), (std::vector<int>{1, 2}));
  EXPECT_EQ(name_at(8, 66), "0000sorla");
  EXPECT_EQ(name_at(8 + 98, 66), "0000sorla") << "the edge it shares with an empty slot";
  EXPECT_EQ(name_at(8 + 99, 66), "");

  // The large mode holds 90 a page: one page, and back to page 1.
  press({'F'});
  EXPECT_EQ(gnew_page, 1);
  EXPECT_EQ(heading_text(game_state::new1), "New Puzzles    Page 1 of 1");
  new_display(game_state::new1);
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
      {0, false, 8, 66, "p01"},
      {0, false, 106, 66, "p01"},
      {0, false, 107, 66, "p02"},
      {0, false, 8, 140, "p01"},
      {0, false, 8, 141, "p09"},
      {0, false, 7, 66, ""},
      {0, false, 8, 65, ""},
      {0, false, 8 + 6 * 98 + 98, 66 + 4 * 74, "0000sorla"},
      {0, false, 8 + 7 * 98 + 2, 66 + 3 * 74 + 2, ""},
      {1, false, 23, 66, "p01"},
      {1, false, 121, 66, "p01"},
      {1, false, 122, 66, "p02"},
      {1, false, 23 + 9 * 98, 66, "p09"},
      {1, false, 23 + 9 * 98 + 1, 66, "p10"},
      {1, false, 23, 141, "p11"},
      {0, true, 8, 66, "p01"},
      {0, true, 204, 66, "p01"},
      {0, true, 205, 66, "p02"},
      {0, true, 8, 216, "p05"},
      {1, true, 23, 66, "p01"},
      {1, true, 23 + 4 * 196 + 1, 66, "p05"},
      {1, true, 23, 215 + 1, "p06"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "large " << c.large << (c.saved ? " saved " : " puzzles ") << c.x << ", "
                                    << c.y);
    if (gfull_screen != c.large) full_screen();
    if (c.saved) {
      load_display();
    } else {
      new_display(game_state::new1);
    }
    EXPECT_EQ(name_at(c.x, c.y, c.saved), c.name);
  }
}

// A window the player resized: a click at each corner of a slot, in the window's own pixels,
// marks that slot's puzzle, and one just outside marks its neighbour, at any scale and beside the
// bars of a window wider than the table.
TEST_F(LibraryTest, ClicksAtASlotsCornersPickItInAWindowOfAnyScale) {
  struct WindowSize {
    ~WindowSize() { kit::ResizeWindowForTest(0, 0); }
  } restore;
  add_folders(30);
  press({'K'});
  ASSERT_EQ(gstate, game_state::delete1);
  // p10: the second slot of the second row, x 107 to 204 and y 141 to 214 (the edges it shares
  // with p09 and p02 are theirs).
  struct Corner {
    int x, y;    // a pixel of the table
    int dx, dy;  // which of its window pixels: -1 the first wholly inside it, 1 the last
    std::string name;
  } const corners[] = {
      {107, 141, -1, -1, "p10"}, {204, 141, 1, -1, "p10"}, {107, 214, -1, 1, "p10"}, {204, 214, 1, 1, "p10"},
      {106, 141, 1, -1, "p09"},  {205, 214, -1, 1, "p11"}, {107, 140, -1, 1, "p02"}, {204, 215, 1, -1, "p18"},
  };
  struct Scale {
    int window_w, window_h;
    double scale;
  } const scales[] = {{800, 600, 1}, {1200, 900, 1.5}, {1300, 900, 1.5}, {1600, 1200, 2}};
  for (const Scale& s : scales) {
    kit::ResizeWindowForTest(s.window_w, s.window_h);
    kit::FlushEvents();
    const double left = (s.window_w - 800 * s.scale) / 2, top = (s.window_h - 600 * s.scale) / 2;
    // The window pixels wholly inside table pixel p span [p * scale, (p + 1) * scale).
    auto window_pixel = [&](double start, int p, int d) {
      return d < 0 ? int(std::ceil(start + p * s.scale)) : int(std::floor(start + (p + 1) * s.scale)) - 1;
    };
    for (const Corner& c : corners) {
      const int wx = window_pixel(left, c.x, c.dx), wy = window_pixel(top, c.y, c.dy);
      SCOPED_TRACE(testing::Message() << "window " << s.window_w << " x " << s.window_h << ", table pixel " << c.x
                                      << ", " << c.y << ", window pixel " << wx << ", " << wy);
      kit::PostMouseMoveInWindow(wx, wy);
      passes(2);
      press_button(1);
      EXPECT_EQ(marked(), std::vector<std::string>{c.name});
      press_button(1);  // unmarked again
      ASSERT_EQ(marked(), std::vector<std::string>{});
    }
  }
}

TEST_F(LibraryTest, PageWalkPassesOverAFolderWithoutThumbnailSoTheDrawnOneIsTheOnePicked) {
  add_folder("0000sorla");
  add_folder("a", true, 0x0000FF);
  add_folder("b nothing", false);
  add_folder("c \xc3\xa9t\xc3\xa9", true, 0xFFFF00);  // a name with spaces and letters beyond ASCII
  std::ofstream(lib_.root() + "jigsaws/notes.txt") << "a file beside the puzzles";
  new_display(game_state::new1);
  EXPECT_EQ(gnew_last, 4);
  const kit::Pixmap screen = kit::GrabScreen();
  EXPECT_EQ(rgb_at(screen, 8 + 98 + 2, 66 + 2), 0xFFFF00u) << "the second slot shows the third entry";
  EXPECT_EQ(name_at(8 + 98 + 2, 66 + 2), "c \xc3\xa9t\xc3\xa9");
  EXPECT_EQ(name_at(8 + 2 * 98 + 2, 66 + 2), "0000sorla");
  EXPECT_EQ(rgb_at(screen, 8 + 3 * 98 + 2, 66 + 2), kPageColour);

  // A page drawn again reads no file: its thumbnails were kept.
  fs::remove(lib_.puzzle_dir("a") + "/tn.png");
  new_display(game_state::new1);
  EXPECT_EQ(rgb_at(kit::GrabScreen(), 8 + 2, 66 + 2), 0x0000FFu);

  gstate = game_state::delete1;
  mark_all(1);
  EXPECT_EQ(marked(), (std::vector<std::string>{"a", "c \xc3\xa9t\xc3\xa9"})) << "not the one left off the page";
}

// A thumbnail that could not be loaded is remembered as such while the list lives: a page drawn
// again, fifty times a second, does not look for it again (thousands of empty folders froze the
// pages). A rebuilt list looks again.
TEST_F(LibraryTest, AThumbnailThatFailedIsNotLookedForAgainUntilTheListIsBuiltAgain) {
  add_folder("0000sorla");
  add_folder("a", false);
  add_folder("b", true, 0x0000FF);
  new_display(game_state::new1);
  EXPECT_EQ(name_at(8 + 2, 66 + 2), "b");
  add_folder("a", true, 0xFFFF00);
  new_display(game_state::new1);
  EXPECT_EQ(name_at(8 + 2, 66 + 2), "b") << "not looked for again";
  gnew_page = 0;
  new_display(game_state::new1);
  EXPECT_EQ(name_at(8 + 2, 66 + 2), "a");
  EXPECT_EQ(rgb_at(kit::GrabScreen(), 8 + 2, 66 + 2), 0xFFFF00u);
}

// A saved jigsaw whose thumbnail cannot be read is shown with a plain placeholder and its name,
// in its own slot, and can be picked like the others.
TEST_F(LibraryTest, ASavedJigsawWithAnUnreadableThumbnailGetsAPlaceholderAndCanBePicked) {
  for (const char* name : {"a", "b", "c"}) lib_.add_saved(name);
  std::ofstream(lib_.save_dir() + "b.png", std::ios::trunc) << "not a picture";
  load_display();
  EXPECT_EQ(gload_last, 3);
  EXPECT_EQ(name_at(8 + 196 + 2, 66 + 2, true), "b");
  EXPECT_EQ(name_at(8 + 2 * 196 + 2, 66 + 2, true), "c");
  const kit::Pixmap screen = kit::GrabScreen();
  EXPECT_EQ(rgb_at(screen, 8 + 196 + 1, 66 + 1), 0x78828Cu) << "the placeholder's frame";
  EXPECT_EQ(rgb_at(screen, 8 + 196 + 150, 66 + 60), 0xB4BEC8u) << "the placeholder";
  int text = 0;  // the name, written on the placeholder
  for (int y = 66 + 8; y < 66 + 24; ++y)
    for (int x = 8 + 196 + 8; x < 8 + 196 + 30; ++x) text += rgb_at(screen, x, y) != 0xB4BEC8u;
  EXPECT_GT(text, 5);
}

// Each puzzle's thumbnail carries its piece count, read from "pieces.txt" once per list build,
// in a dark badge in its bottom-right corner; the player's own puzzles carry a mark in the top-left.
TEST_F(LibraryTest, PuzzleThumbnailsShowTheirPieceCountAndThePlayersOwnAMark) {
  add_full_size(lib_.puzzle_dir("0000sorla"), 0xFFFFFF, 5, 7);
  add_full_size(lib_.puzzle_dir("a"), 0xFFFFFF, 4, 6);
  add_full_size(lib_.own_dir() + "b", 0x101010, 3, 3);
  add_folder("c");  // no "pieces.txt": no count
  new_display(game_state::new1);
  ASSERT_EQ(listed(), (std::vector<std::string>{"a", "b", "c", "0000sorla"}));
  EXPECT_EQ(entry(gnew_list, "a").pieces, 24);
  EXPECT_EQ(entry(gnew_list, "b").pieces, 9);
  EXPECT_EQ(entry(gnew_list, "c").pieces, 0);
  EXPECT_EQ(entry(gnew_list, "0000sorla").pieces, 35);
  EXPECT_EQ(entry(gnew_list, "a").own, 0);
  EXPECT_EQ(entry(gnew_list, "b").own, 1);

  // The thumbnail at 0.36 is 95 × 71: the badge lies in its bottom-right corner, dark with white
  // letters, over a white thumbnail and over a dark one alike.
  const kit::Pixmap screen = kit::GrabScreen();
  auto badge_at = [&](int x2, int y2) {
    int dark = 0, white = 0;
    for (int y = y2 - 16; y < y2; ++y) {
      for (int x = x2 - 20; x < x2; ++x) {
        const uint32_t p = rgb_at(screen, x, y);
        dark += (p >> 16) < 80 && (p & 0xFF) < 100;
        white += (p >> 16) > 200 && (p & 0xFF) > 200;
      }
    }
    return dark > 80 && white > 15;
  };
  EXPECT_TRUE(badge_at(8 + 95, 66 + 71)) << "a";
  EXPECT_TRUE(badge_at(8 + 98 + 95, 66 + 71)) << "b";
  EXPECT_EQ(rgb_at(screen, 8 + 2, 66 + 2), 0xFFFFFFu) << "no mark on the game's puzzle";
  const uint32_t mark = rgb_at(screen, 8 + 98 + 2, 66 + 2);
  EXPECT_TRUE((mark >> 16) > 150 && (mark & 0xFF) < 60) << std::hex << mark << ": the player's own";

  // Read once: a changed "pieces.txt" shows only when the list is built again.
  fixture::write_lines(lib_.puzzle_dir("a") + "/pieces.txt", {"2", "2"});
  new_display(game_state::new1);
  EXPECT_EQ(entry(gnew_list, "a").pieces, 24);
  gnew_page = 0;
  new_display(game_state::new1);
  EXPECT_EQ(entry(gnew_list, "a").pieces, 4);
}

// The new-puzzle pages mark each puzzle that has a saved jigsaw with how far it got, in green beside
// the piece count, so that the player restores it rather than starting again; a new save shows at
// once. On the kill pages the cross over a marked puzzle leaves its badges readable.
TEST_F(LibraryTest, PuzzlePagesMarkThePuzzlesWithASavedJigsawAndCrossesLeaveTheBadgesReadable) {
  lib_.add_puzzle("0000sorla");
  lib_.add_puzzle("a");  // 2 × 3 pieces, 20 × 16 pixels
  lib_.add_puzzle("b");
  std::vector<std::string> lines;
  for (int k = 1; k <= 6; ++k) {
    for (int v : {100 + 40 * k, 200, 0, 1, k <= 4 ? 1 : 0, k, 0}) lines.push_back(std::to_string(v));
  }
  for (int v : {10, 20, 30, 0, 1}) lines.push_back(std::to_string(v));
  fixture::write_lines(lib_.save_dir() + "a.txt", lines);
  new_display(game_state::new1);
  ASSERT_EQ(listed(), (std::vector<std::string>{"a", "b", "0000sorla"}));
  EXPECT_EQ(entry(gnew_list, "a").joined, 4);
  EXPECT_EQ(entry(gnew_list, "a").total, 6);
  EXPECT_EQ(entry(gnew_list, "b").total, 0) << "no saved jigsaw";

  // The fixture's thumbnails are 66 × 50, 23 × 18 on the page: the green mark at the bottom
  // left of "a", none under "b".
  auto green_under = [](int x, int y) {
    const kit::Pixmap screen = kit::GrabScreen();
    int green = 0;
    for (int dy = 0; dy < 40; ++dy)
      for (int dx = 0; dx < 90; ++dx) {
        const uint32_t p = rgb_at(screen, x + dx, y + dy);
        const int r = int(p >> 16), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
        green += g > 90 && r < 60 && b < 110 && g > r + 50;
      }
    return green;
  };
  EXPECT_GT(green_under(8, 66), 30) << "a";
  EXPECT_EQ(green_under(8 + 98, 66), 0) << "b";

  // Saved now: the mark follows at once, without the list built again.
  gname = "b";
  ASSERT_TRUE(load_fixed("b"));
  fixture::write_lines(lib_.save_dir() + "b.txt", lines);
  saved_jigsaw_changed("b");
  EXPECT_EQ(entry(gnew_list, "b").total, 6);

  // The kill page: marked or not, the badges' letters are all there. (The fixture's cross is a
  // green square over the thumbnail's corner, where the badges lie.)
  auto letters = [](const kit::Pixmap& screen) {
    int white = 0;
    for (int y = 66; y < 66 + 20; ++y)
      for (int x = 8; x < 8 + 90; ++x) white += rgb_at(screen, x, y) == 0xFFFFFFu;  // the letters' own white
    return white;
  };
  new_display(game_state::delete1);
  const kit::Pixmap unmarked = kit::GrabScreen();
  gnew_list[0].marked = 1;
  new_display(game_state::delete1);
  const kit::Pixmap marked = kit::GrabScreen();
  int changed = 0;
  for (int y = 66; y < 66 + 10; ++y)
    for (int x = 8; x < 8 + 10; ++x) changed += rgb_at(marked, x, y) != rgb_at(unmarked, x, y);
  EXPECT_GT(changed, 0) << "the cross is drawn";
  EXPECT_GT(letters(unmarked), 10);
  EXPECT_EQ(letters(marked), letters(unmarked)) << "the cross lies under the badges' letters";
}

// Hand-made saved jigsaws of a 2 × 3 puzzle: the saved page shows how many of the pieces are
// joined into groups, and nothing for a file that would not restore.
TEST_F(LibraryTest, SavedPagesShowHowFarEachJigsawGotAndWhenItWasSaved) {
  const struct {
    std::string name;
    std::vector<int> groups;  // of pieces 1 to 6
    int counter;
    int joined, total;
  } cases[] = {
      {"a none", {0, 0, 0, 0, 0, 0}, 0, 0, 6},
      {"b half", {1, 1, 0, 2, 2, 0}, 2, 4, 6},
      {"c finished", {1, 1, 1, 1, 1, 1}, 1, 6, 6},
      {"d short", {0, 0, 0, 0, 0}, 0, 0, 0},
  };
  for (const auto& c : cases) {
    lib_.add_puzzle(c.name);
    ASSERT_TRUE(kit::SavePixmapPNG(fixture::solid_picture(kThumbWidth, kThumbHeight, 0xFFFFFF),
                                   lib_.save_dir() + c.name + ".png"));
    std::vector<std::string> lines;
    for (size_t i = 0; i < c.groups.size(); ++i) {
      const int k = static_cast<int>(i) + 1;
      for (int v : {100 + 40 * k, 200, 0, 1, c.groups[i], k, 0}) lines.push_back(std::to_string(v));
    }
    for (int v : {10, 20, 30, 0, c.counter}) lines.push_back(std::to_string(v));
    fixture::write_lines(lib_.save_dir() + c.name + ".txt", lines);
  }
  load_display();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const tn3_type& e = entry(gload_list, c.name);
    EXPECT_EQ(e.joined, c.joined);
    EXPECT_EQ(e.total, c.total);
    EXPECT_EQ(e.saved_on, "today");
  }
  // The progress in the bottom-left corner of a thumbnail 193 × 145, the day in the bottom-right.
  const kit::Pixmap screen = kit::GrabScreen();
  int dark_left = 0, dark_right = 0;
  for (int y = 66 + 130; y < 66 + 144; ++y) {
    for (int x = 0; x < 40; ++x) {
      dark_left += (rgb_at(screen, 8 + 2 + x, y) >> 16) < 80;
      dark_right += (rgb_at(screen, 8 + 190 - x, y) >> 16) < 80;
    }
  }
  EXPECT_GT(dark_left, 200);
  EXPECT_GT(dark_right, 200);
}

TEST(SavedDayText, TodayYesterdayOrTheDate) {
  auto local = [](int year, int month, int day, int hour, int minute) {
    std::tm t = {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&t));
  };
  const int64_t now = local(2026, 3, 1, 0, 30);
  const struct {
    int64_t saved;
    const char* text;
  } cases[] = {
      {local(2026, 3, 1, 0, 1), "today"},          {local(2026, 2, 28, 23, 59), "yesterday"},
      {local(2026, 2, 28, 0, 0), "yesterday"},     {local(2026, 2, 27, 23, 59), "27 Feb"},
      {local(2025, 12, 31, 12, 0), "31 Dec 2025"}, {local(2026, 3, 2, 9, 0), "2 Mar"},
  };
  for (const auto& c : cases) EXPECT_EQ(saved_day_text(c.saved, now), c.text);
}

TEST_F(LibraryTest, MarksSurvivePageTurnsAndTheHeadingCountsThemOnEveryPage) {
  add_folders(58);
  add_folder("0000extra");  // sorts first: page 1 holds 0000extra and p01 to p55, page 2 p56 to 0000sorla
  press({'K'});
  ASSERT_EQ(gstate, game_state::delete1);
  EXPECT_EQ(heading_text(game_state::delete1), "Kill    Page 1 of 2    0 marked");
  click_at(8 + 98 + 2, 66 + 2);  // p01
  EXPECT_EQ(marked(), std::vector<std::string>{"p01"});
  EXPECT_EQ(heading_text(game_state::delete1), "Kill    Page 1 of 2    1 marked");
  new_display(game_state::delete1);
  const kit::Pixmap screen = kit::GrabScreen();
  EXPECT_EQ(rgb_at(screen, 8 + 98 + 2, 66 + 2), kCrossColour);
  EXPECT_EQ(rgb_at(screen, 8 + 98, 66 + 40), kKillColour);
  EXPECT_EQ(rgb_at(screen, 619, 30), kArrowColours[3]) << "the heading's box keeps clear of the arrows";

  press({kit::KEY_RIGHT});
  click_at(8 + 98 + 2, 66 + 2);      // p57
  click_at(8 + 2 * 98 + 2, 66 + 2);  // p58
  EXPECT_EQ(heading_text(game_state::delete1), "Kill    Page 2 of 2    3 marked");
  new_display(game_state::delete1);
  EXPECT_EQ(rgb_at(kit::GrabScreen(), 9 + 87 + 84, 30), kArrowColours[2]);
  press({'N', 'K', kit::KEY_LEFT});  // to the new-puzzle pages and back
  EXPECT_EQ(heading_text(game_state::delete1), "Kill    Page 1 of 2    3 marked");
  click_at(8 + 98 + 2, 66 + 2);  // p01 again: unmarked
  EXPECT_EQ(marked(), (std::vector<std::string>{"p57", "p58"}));

  // A name beginning "0000" is never marked by a click, but the click is taken.
  gauto_help = 1;
  click_at(8 + 2, 66 + 2);
  EXPECT_EQ(gstate, game_state::delete1);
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
  gauto_help = 1;    // a click no page takes opens help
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
    gstate = game_state::new1;
    click_at(c.x, c.y);
    EXPECT_EQ(gnew_page, c.page_after);
    EXPECT_EQ(gstate, c.taken ? game_state::new1 : game_state::help);
  }
  gauto_help = 0;
}

TEST_F(LibraryTest, PageKeysTurnOnlyLibraryPagesAndStopAtTheEnds) {
  add_folders(60);
  for (const char* name : {"a", "b"}) lib_.add_saved(name);
  new_display(game_state::new1);
  gstate = game_state::jigsaw;
  press({kit::KEY_RIGHT});
  EXPECT_EQ(gnew_page, 1);
  press({'N', kit::KEY_RIGHT, kit::KEY_RIGHT});
  EXPECT_EQ(gnew_page, 2);
  press({kit::KEY_LEFT, kit::KEY_LEFT});
  EXPECT_EQ(gnew_page, 1);
  press({'L', kit::KEY_RIGHT});
  EXPECT_EQ(gload_page, 1);
  EXPECT_EQ(heading_text(game_state::load1), "Saved Jigsaws    Page 1 of 1");
}

TEST_F(LibraryTest, NewPagePickDealsThatPuzzle) {
  add_folder("0000sorla");
  lib_.add_puzzle("b");
  load(2, 2);
  press({'N'});
  click_at(8 + 2, 66 + 2);
  EXPECT_EQ(gstate, game_state::jigsaw);
  EXPECT_EQ(gname, "b");
  EXPECT_EQ(gtot, 6);
}

// The kill deletes the player's own puzzles that are marked, with their saved jigsaws, and hides
// the game's own for this player, since the game never changes its library; nothing else goes:
// not the other puzzles, not what a link in the player's library points to. Then the default
// puzzle is dealt.
TEST_F(LibraryTest, KillDeletesThePlayersPuzzlesHidesTheGamesAndTouchesNothingElse) {
  lib_.add_puzzle("0000sorla");
  for (const char* name : {"a", "b", "c"}) add_folder(name);  // the game's
  for (const char* name : {"b", "d"}) add_own(name);          // the player's: their "b" takes the game's place
  for (const char* name : {"a", "b", "c", "d"}) lib_.add_saved(name);
  const std::string outside = lib_.root() + "outside";
  fs::create_directories(outside + "/keep");
  std::ofstream(outside + "/keep/tn.png") << "";
  ASSERT_TRUE(kit::SavePixmapPNG(fixture::solid_picture(20, 15, 0x123456), outside + "/tn.png"));
  fs::create_directory_symlink(outside, lib_.own_dir() + "e link");
  fs::create_symlink(outside + "/keep", lib_.own_dir() + "d/inner link");
  load(2, 2);
  const std::map<std::string, std::string> game_library = fixture::folder_stamps(lib_.root() + "jigsaws");
  gmov = 3;                // carried into the kill pages
  take_errors_for_test();  // from here on

  press({'K'});
  ASSERT_EQ(listed(), (std::vector<std::string>{"a", "b", "c", "d", "e link", "t", "0000sorla"}));
  for (int slot : {1, 2, 4, 5}) click_at(8 + 98 * (slot - 1) + 2, 66 + 2);
  ASSERT_EQ(marked(), (std::vector<std::string>{"a", "b", "d", "e link"}));
  press({'K', 'Y'});  // Y answers the question that K may ask first
  EXPECT_EQ(fixture::folder_stamps(lib_.root() + "jigsaws"), game_library) << "the game's library is as it was";
  EXPECT_EQ(hidden_puzzles(), (std::set<std::string>{"a", "b"}));
  EXPECT_EQ(hidden_puzzles_file(), lib_.root() + "hidden_puzzles.txt") << "beside the player's own library";
  for (const std::string& gone : {lib_.own_dir() + "b", lib_.own_dir() + "d", lib_.own_dir() + "e link"})
    EXPECT_FALSE(fs::exists(fs::symlink_status(gone))) << gone;
  for (const char* name : {"a", "b", "d"}) {
    EXPECT_FALSE(fs::exists(lib_.save_dir() + name + ".png")) << name;
    EXPECT_FALSE(fs::exists(lib_.save_dir() + name + ".txt")) << name;
  }
  for (const std::string& kept :
       {lib_.save_dir() + "c.png", lib_.save_dir() + "c.txt", outside + "/tn.png", outside + "/keep/tn.png"})
    EXPECT_TRUE(fs::exists(kept)) << kept;
  EXPECT_TRUE(take_errors_for_test().empty());
  EXPECT_EQ(gstate, game_state::jigsaw);
  EXPECT_EQ(gname, "t") << "the puzzle in play was not killed: its table stays";
  EXPECT_EQ(gmov, 0);
  EXPECT_EQ(gnew_page, 0);
  EXPECT_EQ(gload_page, 0);
  // Gone from the pages, and so from what D and Q deal.
  press({'N'});
  EXPECT_EQ(listed(), (std::vector<std::string>{"c", "t", "0000sorla"}));

  // The kill with nothing marked kills nothing and leaves the puzzle in play on the table.
  load(2, 2);
  press({'K', 'K'});
  EXPECT_EQ(gname, "t");
  EXPECT_EQ(gstate, game_state::delete1);
  EXPECT_TRUE(fs::exists(lib_.puzzle_dir("t")));
}

// The hidden list leaves the game's puzzles of its names off the pages, but never the default
// puzzle, which the game deals at the start and after every kill, nor a puzzle of the player's own
// that bears one of its names.
TEST_F(LibraryTest, HiddenNamesLeaveOnlyTheGamesPuzzlesOffThePages) {
  lib_.add_puzzle("0000sorla");
  for (const char* name : {"a", "b", "c"}) add_folder(name);
  add_own("c");
  fixture::write_lines(hidden_puzzles_file(), {"0000sorla", "a", "c", "../b", ""});
  EXPECT_EQ(hidden_puzzles(), (std::set<std::string>{"a", "c"}));
  new_init();
  EXPECT_EQ(listed(), (std::vector<std::string>{"b", "c", "0000sorla"}));
  EXPECT_EQ(entry(gnew_list, "c").own, 1);
  new_fetch(kDefaultPuzzle);
  EXPECT_EQ(gname, kDefaultPuzzle);
  EXPECT_EQ(gtot, 6);

  // Without a folder of the player's own the game's puzzle cannot be hidden: the kill says so and
  // keeps its saved jigsaw.
  lib_.add_saved("b");
  gown.clear();
  take_errors_for_test();  // from here on
  EXPECT_FALSE(delete0("b"));
  const std::vector<std::string> errors = take_errors_for_test();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Unable to hide " + lib_.puzzle_dir("b"), 0), 0u) << errors[0];
  EXPECT_TRUE(fs::exists(lib_.save_dir() + "b.png"));
  EXPECT_TRUE(fs::exists(lib_.puzzle_dir("b")));
}

// No puzzle may bear the name of one of the game's own files in the save folder, whose place its
// saved jigsaw would take: the cutter refuses to make one, and the library lists none that is
// there anyway, in either library, nor a saved thumbnail of such a name.
TEST_F(LibraryTest, NamesOfTheGamesOwnFilesAreNeitherCutNorListed) {
  const struct {
    std::string name;
    bool reserved;
  } cases[] = {{"working_on", true}, {"prefer", true},   {"refresh", true},      {"prefer/", true},
               {"prefer2", false},   {"Refresh", false}, {"refresh.txt", false}, {"working", false}};
  kit::Pixmap photo = kit::CreatePixmap(120, 90, 0xFF000000u);
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 120; ++x)
      kit::WritePixel(photo, x, y, 0xFF000000u | uint32_t(x * 2) << 16 | uint32_t(y * 2) << 8);
  const std::string photo_path = lib_.root() + "photo.png";
  ASSERT_TRUE(kit::SavePixmapPNG(photo, photo_path));
  fs::create_directories(lib_.own_dir());
  std::vector<std::string> cut_names, reserved;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(reserved_name(c.name), c.reserved && c.name.back() != '/');
    cut::CutOptions options;
    options.photo = photo_path;
    options.out = lib_.own_dir() + c.name;
    options.rows = 2;
    options.cols = 2;
    std::string summary, error;
    EXPECT_EQ(cut::cut_puzzle(options, summary, error), !c.reserved) << error;
    const std::string bare = c.name.substr(0, c.name.find('/'));
    if (c.reserved) {
      EXPECT_NE(error.find("cannot be named " + bare), std::string::npos) << error;
      EXPECT_FALSE(fs::exists(lib_.own_dir() + bare));
      reserved.push_back(bare);
    } else {
      cut_names.push_back(bare);
      lib_.add_saved(bare);
    }
  }
  for (const std::string& name : reserved) {
    add_own(name);         // made by hand, in the player's library
    add_folder(name);      // and in the game's
    lib_.add_saved(name);  // with a saved thumbnail
  }
  new_init();
  std::vector<std::string> want = cut_names;
  kit::SortList(want);
  std::vector<std::string> want_listed = want;
  want_listed.push_back(kDefaultPuzzle);
  EXPECT_EQ(listed(), want_listed);
  load_init();
  std::vector<std::string> saved;
  for (const tn3_type& e : gload_list) saved.push_back(e.qx);
  EXPECT_EQ(saved, want);
}

// The kill page's help: drawn over the red page, its rows A and U mark and unmark the page, and
// its row K asks to kill.
TEST_F(LibraryTest, KillPageHelpRowsMarkAndKill) {
  lib_.add_puzzle("0000sorla");
  for (const char* name : {"a", "b"}) add_folder(name);
  press({'K', 'H'});
  ASSERT_EQ(gstate, game_state::help);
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
  EXPECT_EQ(gstate, game_state::help);
  click_row(10);  // U
  EXPECT_EQ(marked(), std::vector<std::string>{});
  click_row(1);
  click_row(5);  // K
  EXPECT_EQ(gpop, popup::K);
  press({'Y'});
  EXPECT_EQ(gstate, game_state::jigsaw);
  EXPECT_EQ(hidden_puzzles(), (std::set<std::string>{"a", "b"})) << "the game's puzzles, hidden";
  EXPECT_EQ(gname, "0000sorla");
}

}  // namespace
