// A picture dropped on the real game's window under Xvfb, the way a file manager drops it (XDND
// with a text/uri-list): the game asks how many pieces, and a click on 48 deals the new puzzle,
// cut into the player's own library.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "kit/kit.h"
#include "screens/screen_geometry.h"
#include "support/e2e_fixture.h"

namespace {

namespace fs = std::filesystem;

const std::string kDropper = std::string(KOVRUNE_BUILD_DIR) + "tests/kovrune-xdnd-drop";
constexpr uint32_t kPictureColour = 0xE040C0;  // a pink no piece of the default puzzle shows

// How many pixels of the screenshot show the dropped picture's colour.
long picture_pixels(const kit::Pixmap& shot) {
  long n = 0;
  for (uint32_t px : shot->pixels) n += e2e::alike(kPictureColour, px & 0xFFFFFF);
  return n;
}

class OwnPuzzleWindowTest : public e2e::GameTest {};

TEST_F(OwnPuzzleWindowTest, APictureDroppedOnTheWindowIsDealtIn48Pieces) {
  if (!fs::exists(kDropper)) GTEST_SKIP() << "no XDND helper (Xlib missing at build time)";
  const std::string picture = session.folder() + "/Pink Wall.png";
  ASSERT_TRUE(kit::SavePixmapPNG(kit::CreatePixmap(400, 300, 0xFF000000u | kPictureColour), picture));
  start_on_table();
  ASSERT_EQ(picture_pixels(session.screenshot()), 0);

  int status = -1;
  session.run(kDropper + " " + session.window() + " 400 300 '" + picture + "'", &status);
  ASSERT_EQ(status, 0) << "the window did not take the drop";
  const kit::Pixmap question = kit::LoadPixmap(std::string(KOVRUNE_BUILD_DIR) + "data/images/how_many.png");
  ASSERT_TRUE(question);
  const int left = (800 - question->width) / 2, top = (600 - question->height) / 2;
  ASSERT_TRUE(shot_until("question.png", [&](const kit::Pixmap& s) {
    return e2e::alike(kit::ReadPixel(question, 20, 20), kit::ReadPixel(s, left + 20, top + 20));
  }));

  const geometry::area& b = geometry::kSizeButtons[0];
  ASSERT_TRUE(session.click(left + (b.x1 + b.x2) / 2, top + (b.y1 + b.y2) / 2));
  // The 400 × 300 picture's pieces, dealt over the table, show most of its 120000 pixels.
  const kit::Pixmap dealt = shot_until("dealt.png", [](const kit::Pixmap& s) { return picture_pixels(s) > 60000; });
  ASSERT_TRUE(dealt);
  EXPECT_GT(picture_pixels(dealt), 60000) << "the new pieces are not on the table";
  EXPECT_TRUE(fs::exists(session.home() + "/.local/share/kovrune/jigsaws/0001pink_wall/pieces.txt"));
  EXPECT_TRUE(fs::exists(picture)) << "the dropped picture was moved";
}

}  // namespace
