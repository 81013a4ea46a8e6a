// The help screen: a page of keys over each screen, whose rows do what their keys do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/kit_test.h"
#include "model/board.h"
#include "model/box_contents.h"
#include "play/rotation.h"
#include "screens/popups.h"
#include "screens/screen_geometry.h"
#include "shell/end_program.h"
#include "shell/resources.h"
#include "shell/table_drawing.h"
#include "state/game_state.h"
#include "support/play_fixture.h"

namespace {

using namespace game;

// The table's help page over a 3 × 3 puzzle, through real passes of the main loop.
class HelpTest : public fixture::TableTest {
 protected:
  void SetUp() override {
    fixture::TableTest::SetUp();
    load(3, 3);
    press({'H'});
    ASSERT_EQ(gstate, game_state::help);
    ASSERT_TRUE(ghelp[0]);
    cx = (800 - kit::ImageWidth(ghelp[0])) / 2;
    cy = (600 - kit::ImageHeight(ghelp[0])) / 2;
  }
  // The middle of row i (from 1) of the table's page: 16 rows in the first column from cy + 12.
  std::pair<int, int> row(int i) const {
    const bool first = i <= 16;
    return {cx + (first ? 15 : 327) + 151, cy + 12 + 29 * (first ? i - 1 : i - 17) + 14};
  }
  void click_row(int i) { click_at(row(i).first, row(i).second); }
  // Whether the green frame is drawn around the row whose top-left corner is (x, y).
  static bool framed(const kit::Pixmap& screen, int x, int y) {
    return (kit::ReadPixel(screen, x - 4, y - 4) & 0xFFFFFF) == 0x00FF00 &&
           (kit::ReadPixel(screen, x + 300, y + 27) & 0xFFFFFF) == 0x00FF00;
  }
  int cx = 0, cy = 0;
};

TEST_F(HelpTest, HAndF1OpenAndCloseIt) {
  press({'H'});
  EXPECT_EQ(gstate, game_state::jigsaw);
  press({kit::KEY_F1});
  EXPECT_EQ(gstate, game_state::help);
  EXPECT_EQ(gstate1, game_state::jigsaw);
  press({kit::KEY_F1});
  EXPECT_EQ(gstate, game_state::jigsaw);
  gstate = game_state::prefer;
  press({'H', kit::KEY_F1});
  EXPECT_EQ(gstate, game_state::prefer) << "only over the five screens with a page";
}

TEST_F(HelpTest, RowsDoWhatTheirKeysDo) {
  struct Case {
    int row;
    const char* what;
    game_state state_after;
  };
  const Case cases[] = {
      {3, "C: the swatch", game_state::help},    {8, "H: back", game_state::jigsaw},
      {10, "J: border out", game_state::jigsaw}, {22, "U: straighten", game_state::unrotate},
      {9, "I: preferences", game_state::prefer},
  };
  for (const Case& c : cases) {
    gstate = game_state::help;
    gstate1 = game_state::jigsaw;
    gpop = popup::none;
    const int swatch = gswatch_visible;
    click_row(c.row);
    EXPECT_EQ(gstate, c.state_after) << c.what;
    if (c.row == 3) {
      EXPECT_NE(gswatch_visible, swatch);
    }
  }
}

TEST_F(HelpTest, EscRowAsksToQuitOverHelpAndNoRowIsFramedUnderThePopUp) {
  click_row(31);
  EXPECT_EQ(gpop, popup::X);
  EXPECT_EQ(gstate, game_state::help);
  move_to(row(2).first, row(2).second);
  EXPECT_FALSE(framed(kit::GrabScreen(), cx + 15, cy + 12 + 29)) << "no frame while a pop-up is on show";
  click_at(5, 5);  // outside the yes area: the pop-up closes, help stays
  EXPECT_EQ(gpop, popup::none);
  EXPECT_EQ(gstate, game_state::help);
  EXPECT_FALSE(end_requested());
  move_to(row(2).first, row(2).second);
  EXPECT_TRUE(framed(kit::GrabScreen(), cx + 15, cy + 12 + 29));
}

// Rows touch: the line between rows 1 and 2 belongs to row 1; between the columns lies a gap.
TEST_F(HelpTest, RowEdgesAndTheGapBetweenColumns) {
  struct Case {
    int x, y;
    bool swatch_toggled;    // row 3, C
    bool everything_shown;  // row 1, A
    bool on_a_row;
  };
  const int line = cy + 12 + 29;  // the bottom of row 1, the top of row 2
  const Case cases[] = {
      {cx + 100, line, false, true, true},
      {cx + 317, cy + 12 + 29 * 2 + 5, true, false, true},
      {cx + 318, cy + 12 + 29 * 2 + 5, false, false, false},
      {cx + 326, cy + 12 + 29 * 2 + 5, false, false, false},
  };
  for (const Case& c : cases) {
    gstate = game_state::help;
    gstate1 = game_state::jigsaw;
    gswatch_visible = 0;
    for (int k = 1; k <= gtot; ++k) gpiece[k].visible = 0;
    click_at(c.x, c.y);
    EXPECT_EQ(gswatch_visible == 1, c.swatch_toggled) << c.x << ", " << c.y;
    EXPECT_EQ(gpiece[5].visible == 1, c.everything_shown) << c.x << ", " << c.y;
    EXPECT_EQ(gstate == game_state::help, c.on_a_row) << "a click on no row inside the picture only closes help";
  }
}

// On the box screen's help the rows that act on the box screen end there, as their keys do; the
// Esc row and the Esc key both go back to the table with the box's pieces shown.
TEST_F(HelpTest, BoxPageRowsEndOnTheBoxScreen) {
  const geometry::help_page& page = geometry::kHelpPages[1];
  const auto click_box_row = [&](char key) {
    gstate = game_state::box;
    press({'H'});
    ASSERT_EQ(gstate, game_state::help);
    const int bx = (800 - kit::ImageWidth(ghelp[1])) / 2;
    const int by = (600 - kit::ImageHeight(ghelp[1])) / 2;
    const int i = int(std::string(page.letters).find(key));
    const bool first = i < page.first_column;
    click_at(bx + (first ? 15 : 327) + 151, by + page.first_top + 29 * (first ? i : i - page.first_column) + 14);
  };
  struct Case {
    char key;
    game_state state_after;
    int box_after;
  };
  for (const Case& c : {Case{'B', game_state::box, 1}, Case{'3', game_state::box, 3}, Case{'5', game_state::box, 5},
                        Case{'-', game_state::jigsaw, 5}}) {
    SCOPED_TRACE(c.key);
    gbox = 1;
    if (c.key == '-') gbox = 5;
    gpiece[5].box = 5;
    gpiece[5].visible = 0;
    click_box_row(c.key);
    EXPECT_EQ(gstate, c.state_after);
    EXPECT_EQ(gbox, c.box_after);
    EXPECT_EQ(gpop, popup::none);
    if (c.key == '-') {
      EXPECT_EQ(gpiece[5].visible, 1) << "the box's pieces are shown on the table";
    }
  }
}

TEST_F(HelpTest, ARowIsNotAKeyPress) {
  gtidy = tidy_type{5, 100, 100};
  g777 = 2;
  click_row(1);  // A
  EXPECT_EQ(gtidy.k, 5) << "the tidy counter stays";
  EXPECT_EQ(g777, 2) << "the count of 7 stays";
  press({'A'});
  EXPECT_EQ(gtidy.k, 0);
  EXPECT_EQ(g777, 0);
}

}  // namespace
