// The show's glide, its hold window and its click; the sparkling message and the zoom never hang.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "kit/kit.h"
#include "kit/kit_test.h"
#include "model/board.h"
#include "model/dealing.h"
#include "shell/end_program.h"
#include "shows/anim.h"
#include "shows/flash.h"
#include "shows/zoom.h"
#include "state/game_state.h"
#include "support/puzzle_fixture.h"
#include "support/table_data.h"

namespace {

// The data folder is looked up once, when the test program starts; BlockingShowTest skips itself
// unless the font and the help picture are found under it.
const std::string kData = fixture::data_folder();

// Each glide test starts on a reset board with the test clock held at 1000 ms and ganim_state 1,
// so the first anim call is the set-up; TearDown passes -1 to the clock.
class GlideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::reset_board();
    kit::SetMilliSecsForTest(1000);
    game::ganim_state = 1;
  }
  void TearDown() override { kit::SetMilliSecsForTest(-1); }
  // Piece k with its home at (100 + 50 k, 100), lying at (x, y) turned by a.
  void piece(int k, int x, int y, int a = 0) {
    // gtot only grows, so pieces can be placed in any order and the highest number placed still
    // counts.
    game::gtot = std::max(game::gtot, k);
    game::piece_type& p = game::gpiece[k];
    // Homes lie 50 px apart: piece 1 at 150, piece 2 at 200, piece 3 at 250, all at y 100.
    p.x0 = 100 + 50 * k;
    p.y0 = 100;
    p.x = x;
    p.y = y;
    p.a = a;
  }
};

// Each step is the distance over 200: piece 1 is 400 px away, so dx is -2 and it needs 200 steps.
// Piece 2 is 40 px away, so dx is -0.2; after 195 steps 1.0 px is left, and after step 196 only
// 0.8 px is left, so it snaps home.
TEST_F(GlideTest, EveryPieceTakesAboutTwoHundredStepsWhateverItsDistance) {
  piece(1, 150 + 400, 100, 3);  // 400 px right of home
  piece(2, 200 + 40, 100, 1);   // 40 px right
  piece(3, 250, 100);           // at home
  // The first call moves nothing, sets every turn to 0, works out each dx and moves ganim_state
  // from 1 to 2.
  game::anim({});               // set-up: nothing moves, all upright
  EXPECT_EQ(game::ganim_state, 2);
  EXPECT_EQ(game::gpiece[1].x, 550);
  EXPECT_EQ(game::gpiece[1].a, 0);
  EXPECT_EQ(game::gpiece[2].a, 0);
  EXPECT_FLOAT_EQ(game::gpce_anim[1].dx, -2.0f);
  EXPECT_FLOAT_EQ(game::gpce_anim[2].dx, -0.2f);

  game::anim({});
  EXPECT_EQ(game::gpiece[1].x, 548);
  EXPECT_EQ(game::gpce_anim[3].anim, 0) << "a piece at home arrives on the first step";
  EXPECT_EQ(game::gpiece[3].x, 250);
  int steps = 1;
  // The counter starts at 1 because the call above was step 1.
  for (; steps < 195; ++steps) game::anim({});
  EXPECT_EQ(game::gpce_anim[2].anim, 1);
  game::anim({});  // step 196
  EXPECT_EQ(game::gpce_anim[2].anim, 0) << "snaps home when less than a pixel is left";
  EXPECT_EQ(game::gpiece[2].x, 200);
  for (steps = 196; steps < 199; ++steps) game::anim({});
  EXPECT_EQ(game::gpce_anim[1].anim, 1);
  // After 199 steps piece 1 has 400 - 2 × 199 = 2 px to go.
  EXPECT_EQ(game::gpiece[1].x, 152);
  game::anim({});  // step 200
  EXPECT_EQ(game::gpce_anim[1].anim, 0);
  EXPECT_EQ(game::gpiece[1].x, 150);
  EXPECT_EQ(game::ganim_state, 2);
  // Only the call after the last arrival ends the show: ganim_state 4, and gp is set to 1 on every
  // piece.
  game::anim({});  // nothing glides any more: the show finishes
  EXPECT_EQ(game::ganim_state, 4);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(game::gpiece[k].gp, 1);
}

// After a set-up at 1000, a call at a clock from 1020 to 1040 inclusive moves nothing; 1019 and
// 1041 each take one step of 2 px.
TEST_F(GlideTest, NoStepInTheHoldWindow) {
  const struct {
    int clock;
    bool steps;
  } cases[] = {{1019, true}, {1020, false}, {1030, false}, {1040, false}, {1041, true}, {5000, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clock);
    // SetUp is called again for each case, so every case gets a fresh board and the clock back at
    // 1000.
    SetUp();
    piece(1, 550, 100);
    game::anim({});  // set-up at 1000: the window is 1020 to 1040
    kit::SetMilliSecsForTest(c.clock);
    game::anim({});
    EXPECT_EQ(game::gpiece[1].x, c.steps ? 548 : 550);
  }
}

TEST_F(GlideTest, AClickFinishesTheShowAtOnce) {
  piece(1, 550, 300, 2);
  piece(2, 20, 40, 1);
  game::anim({});
  game::anim({});
  // A left click makes anim return true and sets ganim_int to 1; every piece is put at its home,
  // upright, with gp 1.
  EXPECT_TRUE(game::anim({.left = 1}));
  EXPECT_EQ(game::ganim_state, 4);
  EXPECT_EQ(game::ganim_int, 1);
  for (int k = 1; k <= 2; ++k) {
    EXPECT_EQ(game::gpiece[k].x, game::gpiece[k].x0);
    EXPECT_EQ(game::gpiece[k].y, game::gpiece[k].y0);
    EXPECT_EQ(game::gpiece[k].a, 0);
    EXPECT_EQ(game::gpiece[k].gp, 1);
  }
}

// With no pieces, the set-up and one step end the show, and ganim_int stays 0.
TEST_F(GlideTest, AShowWithoutPiecesEndsAtOnce) {
  game::anim({});
  game::anim({});
  EXPECT_EQ(game::ganim_state, 4);
  EXPECT_EQ(game::ganim_int, 0);
}

class BlockingShowTest : public ::testing::Test {
 protected:
  // The blocking shows wait on the test clock, so the expected times below are exact sums of their
  // waits; stale events are flushed first so that none stops a show early.
  void SetUp() override {
    if (!std::filesystem::exists(kData + "fonts/courbi.ttf") || !std::filesystem::exists(kData + "images/help0.png"))
      GTEST_SKIP() << "no data folder at " << kData;
    fixture::reset_board();
    fixture::open_display();
    game::gdata = kData;
    game::set_end_for_test(false);
    kit::FlushEvents();
    kit::SetMilliSecsForTest(1000);
  }
  void TearDown() override {
    kit::SetMilliSecsForTest(-1);
    game::gdata.clear();
  }
};

TEST_F(BlockingShowTest, FlashTakesItsLettersAndFiveSeconds) {
  // Nine waits of 51 ms for each letter; the space takes no time.
  game::flash("A B");
  // "A B" has two letters: 2 × 9 × 51 = 918 ms, plus 5000, gives 5918 ms.
  EXPECT_EQ(kit::MilliSecs() - 1000, 2 * 9 * 51 + 5000);
}

TEST_F(BlockingShowTest, Flash1ReturnsTheLetterWidth) {
  kit::Font font = kit::LoadImageFont(kData + "fonts/courbi.ttf", 28);
  kit::SetImageFont(font);
  EXPECT_EQ(game::flash1("W", 400, 300), kit::TextWidth("W"));
  EXPECT_EQ(game::flash1(" ", 400, 300), kit::TextWidth(" "));
}

TEST_F(BlockingShowTest, FlashDarkensThePictureAndSetsTheLineHalfALetterUpAndLeft) {
  // A white screen makes the tint show plainly: after the show the corner reads (0, 0, 150).
  kit::SetClsColor(255, 255, 255);
  kit::Cls();
  game::flash("W");
  kit::Pixmap screen = kit::GrabScreen();
  EXPECT_EQ(kit::ReadPixel(screen, 40, 40) & 0xFFFFFF, 0x000096u) << "the picture tinted (0, 0, 150)";

  // The same font and size as in Flash1ReturnsTheLetterWidth, so w and h match the drawn letter.
  kit::SetImageFont(kit::LoadImageFont(kData + "fonts/courbi.ttf", 28));
  const int w = kit::TextWidth("W"), h = kit::TextHeight("W");
  int left = 800, right = -1, top = 600, bottom = -1;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const uint32_t p = kit::ReadPixel(screen, x, y);
      if (((p >> 16) & 255) < 200 || ((p >> 8) & 255) < 200) continue;  // the letter: (255, 255, 128)
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  ASSERT_GE(right, left) << "the letter is on the screen";
  // The bounding box of the bright pixels must centre within 4 px of (400 - w/2, 300 - h/2).
  EXPECT_NEAR((left + right) / 2, 400 - w / 2, 4);
  EXPECT_NEAR((top + bottom) / 2, 300 - h / 2, 4);
}

// How many of eight points around the middle of the help picture, drawn at full size in the
// middle of the screen, show it (the table under it is magenta).
int help_points_on_screen() {
  // Eight points sit at the quarter marks of the picture, which is assumed centred in an 800 × 600
  // window. A point counts only on an exact colour match, and never where the picture is magenta
  // itself, since the table has that colour too.
  kit::Pixmap help = kit::LoadPixmap(kData + "images/help0.png");
  kit::Pixmap screen = kit::GrabScreen();
  const int w = kit::PixmapWidth(help), h = kit::PixmapHeight(help);
  int shown = 0;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      if (i == 2 && j == 2) continue;  // the very middle is covered from the first step
      const int x = w * i / 4, y = h * j / 4;
      const uint32_t want = kit::ReadPixel(help, x, y) & 0xFFFFFF;
      shown += want != 0xFF00FF && (kit::ReadPixel(screen, 400 - w / 2 + x, 300 - h / 2 + y) & 0xFFFFFF) == want;
    }
  return shown;
}

TEST_F(BlockingShowTest, ZoomGrowsInTwoHundredStepsOfElevenMilliseconds) {
  // Magenta table colour, so that any point of the help picture still unshown differs from what
  // the screen holds.
  game::gred = 255, game::green = 0, game::gblue = 255;
  game::zoom();
  // 200 steps × 11 ms = 2200 ms on the test clock; the scale must then be back at 1.
  EXPECT_EQ(kit::MilliSecs() - 1000, 200 * 11);
  EXPECT_EQ(help_points_on_screen(), 8) << "the help picture at full size in the middle";
  float sx, sy;
  kit::GetScale(sx, sy);
  EXPECT_EQ(sx, 1.0f);
  EXPECT_EQ(sy, 1.0f);
  EXPECT_FALSE(game::end_requested());
}

TEST_F(BlockingShowTest, ZoomStopsOnAClickAndEndsTheProgramOnEsc) {
  game::gred = 255, game::green = 0, game::gblue = 255;
  // A press posted before the show stops it within three 11 ms steps, too soon for any test point
  // to be covered.
  kit::PostMouseButton(1, true);
  game::zoom();
  EXPECT_LT(kit::MilliSecs() - 1000, 3 * 11);
  EXPECT_EQ(help_points_on_screen(), 0) << "stopped at the size reached";
  EXPECT_FALSE(game::end_requested());

  kit::PostKey(kit::KEY_ESCAPE, true);
  game::zoom();
  EXPECT_TRUE(game::end_requested());
  // The end request is cleared, so later tests do not see it.
  game::set_end_for_test(false);
}

}  // namespace
