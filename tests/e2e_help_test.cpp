// Help and preferences in the real game under Xvfb: H shows the table's page of keys and a click
// on its V row deals the easy way; the preference screen's sound row, accepted, is still off when
// the game is started again.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "kit/kit.h"
#include "support/e2e_fixture.h"

namespace {

const std::string kData = std::string(KOVRUNE_BUILD_DIR) + "data/";

// Share of the picture's pixels that the screenshot shows with its corner at (x, y).
double picture_shown(const kit::Pixmap& shot, const kit::Pixmap& picture, int x, int y) {
  long same = 0, all = 0;
  for (int py = 0; py < picture->height; py += 2)
    for (int px = 0; px < picture->width; px += 2, ++all)
      same += e2e::alike(kit::ReadPixel(picture, px, py), kit::ReadPixel(shot, x + px, y + py));
  return all ? double(same) / all : 0;
}

// Bytes of sound that are not silence among the last `tail` bytes of the raw sound file.
long loud_bytes_at_end(const std::string& path, long tail) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return 0;
  const long size = long(in.tellg());
  in.seekg(size > tail ? size - tail : 0);
  long loud = 0;
  for (char c; in.get(c);) loud += c != 0;
  return loud;
}

class HelpWindowTest : public e2e::GameTest {};

TEST_F(HelpWindowTest, HShowsTheTablesKeysAndTheVRowDealsTheEasyWay) {
  const kit::Pixmap page = kit::LoadPixmap(kData + "images/help0.png");
  ASSERT_TRUE(page);
  start_on_table();
  ASSERT_TRUE(session.key("h"));
  const int cx = (800 - page->width) / 2, cy = (600 - page->height) / 2;
  const kit::Pixmap help = shot_until(
      "help.png", [&](const kit::Pixmap& s) { return s->width == 800 && picture_shown(s, page, cx, cy) > 0.9; });
  ASSERT_TRUE(help);
  ASSERT_GT(picture_shown(help, page, cx, cy), 0.9) << "the table's help page, centred";

  // V is the 23rd row: the second column's seventh, from cy + 12. It asks, as the key does.
  ASSERT_TRUE(session.click(cx + 327 + 150, cy + 12 + 29 * 6 + 14));
  e2e::sleep_ms(300);
  ASSERT_TRUE(session.key("y"));
  const int lx = (1024 - page->width) / 2, ly = (768 - page->height) / 2;
  const kit::Pixmap large = shot_until(
      "easy_deal.png", [&](const kit::Pixmap& s) { return s->width == 1024 && picture_shown(s, page, lx, ly) > 0.9; });
  ASSERT_TRUE(large);
  ASSERT_EQ(large->width, 1024) << "the easy deal is played in the large mode";
  EXPECT_GT(picture_shown(large, page, lx, ly), 0.9) << "help stays, centred in the new mode";

  ASSERT_TRUE(session.key("h"));
  const kit::Pixmap table =
      shot_until("easy_table.png", [&](const kit::Pixmap& s) { return picture_shown(s, page, lx, ly) < 0.5; });
  int at_home = 0;
  for (int k = 1; k < int(pieces.size()); ++k) {
    at_home += e2e::share_shown(table, pieces[k], pieces[k].x0, pieces[k].y0) > 0.8;
  }
  EXPECT_EQ(at_home, int(pieces.size()) - 1 - 10) << "all but ten in place";
  // The ten lie in a column at x 850, one every 75 pixels from y 30, on the table's free right.
  const uint32_t cloth = kit::ReadPixel(table, 1010, 760);
  for (int i = 0; i < 10; ++i) EXPECT_NE(kit::ReadPixel(table, 850, 30 + 75 * i), cloth) << "column place " << i;
}

TEST_F(HelpWindowTest, SoundTurnedOffOnThePreferenceScreenStaysOffNextTime) {
  const std::string sound = session.folder() + "/sound.raw";
  const std::vector<std::pair<std::string, std::string>> disk = {{"SDL_AUDIODRIVER", "disk"},
                                                                 {"SDL_DISKAUDIOFILE", sound}};
  ASSERT_TRUE(session.start_game(e2e::game_binary(), disk));
  ASSERT_NE(session.find_window(e2e::kTitle, 20000), "") << session.game_stderr();
  e2e::sleep_ms(1500);
  ASSERT_GT(loud_bytes_at_end(sound, 16384), 1000) << "music plays at first";
  ASSERT_TRUE(session.click(400, 300));  // the opening show cut short
  e2e::sleep_ms(500);
  ASSERT_TRUE(session.key("i"));
  const kit::Pixmap panel = kit::LoadPixmap(kData + "images/prefer.png");
  ASSERT_TRUE(panel);
  const int x0 = (800 - panel->width) / 2, y0 = (600 - panel->height) / 2;
  shot_until("prefer.png", [&](const kit::Pixmap& s) { return picture_shown(s, panel, x0, y0) > 0.5; });
  ASSERT_TRUE(session.click(x0 + 462 + 10, y0 + 44 + 56 * 2 + 10));  // row 3's no
  e2e::sleep_ms(300);
  ASSERT_TRUE(session.click(x0 + 230, y0 + 460));  // accept
  e2e::sleep_ms(300);
  ASSERT_TRUE(session.key("Escape"));
  e2e::sleep_ms(200);
  ASSERT_TRUE(session.key("Escape"));
  int status = -1;
  ASSERT_TRUE(session.wait_exit(10000, status));
  ASSERT_EQ(status, 0);

  std::remove(sound.c_str());
  ASSERT_TRUE(session.start_game(e2e::game_binary(), disk));
  ASSERT_NE(session.find_window(e2e::kTitle, 20000), "") << session.game_stderr();
  e2e::sleep_ms(2000);
  EXPECT_EQ(loud_bytes_at_end(sound, 1 << 20), 0) << "no music: sound is off";
  EXPECT_TRUE(session.game_running());
}

}  // namespace
