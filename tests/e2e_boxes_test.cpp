// The boxes in the real game under Xvfb, driven by xdotool: B opens the box screen, a click puts
// the first loose piece into box 1's strip, J goes back to the table showing box 1's pieces, 1 hides
// them and shows them again, and T tidies them around the pointer. The piece is told apart by
// comparing the screenshot with the piece pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/kit.h"
#include "support/e2e_fixture.h"

namespace {

using e2e::Area;
using e2e::share_shown;

// The strip's window on the box screen, and where its first piece is centred.
const Area kStrip = {76, 11, 788, 69};
const Area kWindow = {0, 0, 800, 600};
constexpr int kStripX = 105, kStripY = 40;

class BoxesWindowTest : public e2e::GameTest {
 protected:
  void SetUp() override {
    e2e::GameTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    start_on_table();
  }

  void key(const std::string& name) {
    ASSERT_TRUE(session.key(name));
    e2e::sleep_ms(250);
  }

  // The piece and turn that the screenshot shows best at (x, y) within area; share its share.
  void best_piece(const kit::Pixmap& s, int x, int y, const Area& area, int& piece, int& turn, double& share) {
    share = 0;
    for (int k = 1; k < int(pieces.size()); ++k) {
      for (int a = 0; a < 4; ++a) {
        const double got = share_shown(s, pieces[k], x, y, a, area);
        if (got > share) share = got, piece = k, turn = a;
      }
    }
  }
};

TEST_F(BoxesWindowTest, BoxOnePieceGoesToTheStripThenBackToTheTableWhereOneHidesItAndTTidiesIt) {
  key("r");
  key("y");  // dealt again: every piece loose
  e2e::sleep_ms(1500);
  key("z");  // nothing on show, so that only box 1's piece comes back
  key("b");
  const auto box_one_label = [](const kit::Pixmap& s) { return (kit::ReadPixel(s, 5, 20) & 0xFFFFFF) == 0x000080; };
  ASSERT_TRUE(box_one_label(shot_until("box_screen.png", box_one_label))) << "the box screen with box 1 open";
  const kit::Pixmap before = session.screenshot("before_click.png");

  // The first entry of the loose-piece list lies at (29, 106).
  ASSERT_TRUE(session.click(29, 106));
  ASSERT_TRUE(session.move_mouse(400, 560));
  int k = 0, a = 0;
  double share = 0;
  shot_until("in_strip.png", [&](const kit::Pixmap& s) {
    best_piece(s, kStripX, kStripY, kStrip, k, a, share);
    return share > 0.9;
  });
  ASSERT_GT(share, 0.9) << "a piece in box 1's strip";
  EXPECT_LT(share_shown(before, pieces[k], kStripX, kStripY, a, kStrip), 0.2) << "the strip was empty";

  // Back on the table only box 1's piece is on show; T with the pointer in the middle tidies it to
  // the middle rectangle's first place.
  key("j");
  ASSERT_TRUE(session.move_mouse(400, 300));
  e2e::sleep_ms(250);
  key("t");
  const auto at = [&](int x, int y) {
    return [&, x, y](const kit::Pixmap& s) { return share_shown(s, pieces[k], x, y, a, kWindow) > 0.9; };
  };
  EXPECT_GT(share_shown(shot_until("tidied.png", at(229, 179)), pieces[k], 229, 179, a), 0.9);

  key("1");
  // Hidden: where the piece lay, the table shows (a dark piece would look much like a dark table,
  // so what is looked for is the table's colour in the piece's shape, not the piece's absence).
  const auto gone = [&](const kit::Pixmap& s) {
    e2e::Piece table = pieces[k];
    table.picture = kit::CreatePixmap(pieces[k].picture->width, pieces[k].picture->height, 0);
    const uint32_t colour = kit::ReadPixel(s, 790, 590);
    for (int y = 0; y < table.picture->height; ++y)
      for (int x = 0; x < table.picture->width; ++x)
        if (kit::ReadPixel(pieces[k].picture, x, y) & 0xFFFFFF) kit::WritePixel(table.picture, x, y, colour);
    return share_shown(s, table, 229, 179, a) > 0.9;
  };
  EXPECT_TRUE(gone(shot_until("box_one_hidden.png", gone))) << "1 hides box 1's pieces";

  key("1");
  ASSERT_TRUE(session.move_mouse(400, 100));
  e2e::sleep_ms(250);
  key("t");
  EXPECT_GT(share_shown(shot_until("tidied_top.png", at(29, 29)), pieces[k], 29, 29, a, kWindow), 0.9)
      << "shown again, and tidied into the top half";
}

}  // namespace
