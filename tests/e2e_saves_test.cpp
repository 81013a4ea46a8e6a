// Saving and the library pages in the real game under Xvfb: a table saved, the game quit and
// started again, and the saved jigsaw picked from its page comes back exactly; a puzzle picked
// from the second new-puzzle page is dealt.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "support/e2e_fixture.h"

namespace fs = std::filesystem;

namespace {

class SavesWindowTest : public e2e::GameTest {
 protected:
  // Starts the game and cuts its opening show short; the table then shows the assembled puzzle.
  void start() {
    ASSERT_TRUE(session.start_game());
    ASSERT_NE(session.find_window(e2e::kTitle, 20000), "") << session.game_stderr();
    e2e::sleep_ms(800);
    click(790, 590);
    e2e::sleep_ms(300);
  }
  void click(int x, int y, int button = 1) {
    ASSERT_TRUE(session.click(x, y, button));
    e2e::sleep_ms(300);
  }
  void key(const std::string& name, int wait_ms = 300) {
    ASSERT_TRUE(session.key(name));
    e2e::sleep_ms(wait_ms);
  }
  // The window with the game's pointer in the bottom-right corner of the small mode's screen.
  kit::Pixmap table_shot(const std::string& name) {
    session.move_mouse(799, 599);
    e2e::sleep_ms(600);
    return session.screenshot(name);
  }
  void quit() {
    key("Escape");
    key("Escape");
    int status = -1;
    ASSERT_TRUE(session.wait_exit(5000, status)) << "still running after two Esc";
    EXPECT_EQ(status, 0);
  }
};

int differing_pixels(const kit::Pixmap& a, const kit::Pixmap& b) {
  int n = 0;
  for (int y = 0; y < a->height; ++y)
    for (int x = 0; x < a->width; ++x)
      n += (kit::ReadPixel(a, x, y) & 0xFFFFFF) != (kit::ReadPixel(b, x, y) & 0xFFFFFF);
  return n;
}

TEST_F(SavesWindowTest, SavedTableComesBackAfterTheGameIsQuitAndStartedAgain) {
  ASSERT_NO_FATAL_FAILURE(start());
  // The easy deal, in the large mode: all but ten pieces in place, the ten in a column at x 850.
  key("v");
  key("y", 2000);  // yes to the easy deal's question
  const kit::Pixmap dealt = table_shot("dealt.png");
  // A few moves: two of the ten carried below the picture, one of them turned.
  click(850, 30);
  click(300, 700);
  click(300, 700, 3);
  click(850, 180);
  click(700, 700);
  const kit::Pixmap before = table_shot("before_quit.png");
  ASSERT_TRUE(before && dealt);
  ASSERT_EQ(before->width, 1024);
  ASSERT_GT(differing_pixels(before, dealt), 1000) << "the moves changed the table";
  key("s", 800);
  EXPECT_TRUE(fs::exists(save_folder() + "0000sorla.txt"));
  EXPECT_TRUE(fs::exists(save_folder() + "0000sorla.png"));
  ASSERT_NO_FATAL_FAILURE(quit());

  ASSERT_NO_FATAL_FAILURE(start());
  key("l", 1000);
  click(8 + 40, 66 + 40);  // the one saved jigsaw's thumbnail: the game goes back to the large mode
  e2e::sleep_ms(1500);
  const kit::Pixmap after = table_shot("after_restart.png");
  ASSERT_TRUE(after);
  ASSERT_EQ(std::make_pair(after->width, after->height), std::make_pair(before->width, before->height));
  EXPECT_EQ(differing_pixels(before, after), 0);
}

TEST_F(SavesWindowTest, PuzzlePickedOnTheSecondNewPuzzlePageIsDealt) {
  // The library's order: by character codes, the default puzzle last.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(std::string(KOVRUNE_BUILD_DIR) + "data/jigsaws")) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory() && name != "0000sorla") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  names.push_back("0000sorla");
  ASSERT_GT(names.size(), 56u) << "the data folder's puzzles fill more than one page";
  const std::string expected = names[56];

  ASSERT_NO_FATAL_FAILURE(start());
  key("n", 1500);
  key("Right", 1500);
  click(8 + 20, 66 + 20);
  e2e::sleep_ms(2000);
  key("s", 800);  // the save is named after the puzzle on the table
  EXPECT_TRUE(fs::exists(save_folder() + expected + ".txt")) << expected;
  EXPECT_FALSE(fs::exists(save_folder() + "0000sorla.txt"));
}

// Back from the kill page and from the new-puzzle page: K twice on the table with nothing marked
// only says so, and Esc goes back to the table as it was; a second Esc only asks to quit.
TEST_F(SavesWindowTest, BackFromThePagesTheTableIsAsItWas) {
  ASSERT_NO_FATAL_FAILURE(start());
  const kit::Pixmap before = table_shot("table_before.png");
  key("k", 700);
  key("k");
  key("Escape");
  const kit::Pixmap after_kill_page = table_shot("table_after_k_k.png");
  ASSERT_TRUE(before && after_kill_page);
  EXPECT_EQ(differing_pixels(before, after_kill_page), 0) << "K K dealt over the table";
  key("n", 1000);
  key("Escape");
  key("Escape", 600);
  EXPECT_TRUE(session.game_running()) << "Esc Esc from the new-puzzle page quit the game";
}

// The kill page of a copy of the game whose player has two puzzles of their own besides the game's
// default one: A then K asks first, N keeps both; A, K and Y delete them and their saved jigsaw.
TEST_F(SavesWindowTest, KillAsksFirstAndKillsOnlyOnYes) {
  const std::string game = session.folder() + "/game";
  const std::string data = std::string(KOVRUNE_BUILD_DIR) + "data/";
  fs::create_directories(game + "/data/jigsaws");
  fs::copy_file(e2e::game_binary(), game + "/kovrune");
  fs::permissions(game + "/kovrune", fs::perms::owner_all);
  for (const char* shared : {"fonts", "images", "sounds", "CREDITS.txt"}) {
    fs::create_symlink(data + shared, game + "/data/" + shared);
  }
  const std::vector<std::string> killed = {"1010kingfisher1", "2010red_panda1"};
  fs::copy(data + "jigsaws/0000sorla", game + "/data/jigsaws/0000sorla", fs::copy_options::recursive);
  const std::string own = session.home() + "/.local/share/kovrune/jigsaws/";
  for (const std::string& name : killed) {
    fs::create_directories(own + name);
    fs::copy(data + "jigsaws/" + name, own + name, fs::copy_options::recursive);
  }
  fs::create_directories(save_folder());
  fs::copy_file(data + "jigsaws/" + killed[0] + "/tn.png", save_folder() + killed[0] + ".png");
  ASSERT_TRUE(session.start_game(game + "/kovrune"));
  ASSERT_NE(session.find_window(e2e::kTitle, 20000), "") << session.game_stderr();
  e2e::sleep_ms(800);
  click(790, 590);
  const auto all_there = [&] {
    return fs::exists(own + killed[0]) && fs::exists(own + killed[1]) && fs::exists(save_folder() + killed[0] + ".png");
  };

  key("k", 1000);
  key("a");
  key("k", 500);
  // The question over the page: its green yes button in the middle of the screen.
  const kit::Pixmap asked = session.screenshot("kill_question.png");
  ASSERT_TRUE(asked);
  int green = 0;
  for (int y = 300 - 65 + 70; y < 300 - 65 + 98; ++y)
    for (int x = 400 - 200 + 156; x < 400 - 200 + 238; ++x) {
      const uint32_t p = kit::ReadPixel(asked, x, y);
      green += int((p >> 8) & 0xff) > int((p >> 16) & 0xff) + 40;
    }
  EXPECT_GT(green, 1000) << "no question with a yes button";
  EXPECT_TRUE(all_there());
  key("n", 500);
  EXPECT_TRUE(all_there()) << "N killed";

  key("k", 500);
  key("y", 2000);
  EXPECT_FALSE(fs::exists(own + killed[0]));
  EXPECT_FALSE(fs::exists(own + killed[1]));
  EXPECT_FALSE(fs::exists(save_folder() + killed[0] + ".png"));
  EXPECT_TRUE(fs::exists(game + "/data/jigsaws/0000sorla"));
  EXPECT_TRUE(session.game_running());
}

}  // namespace
