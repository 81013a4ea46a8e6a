// Crash recovery in the real game under Xvfb: a table with the player's work on it, the game killed
// outright once its recovery record is written, started again: the question comes after the
// opening show, and yes brings the table back exactly as the record holds it.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "kit/kit.h"
#include "support/e2e_fixture.h"

namespace fs = std::filesystem;

namespace {

std::string file_text(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

class RecoveryWindowTest : public e2e::GameTest {
 protected:
  std::string record() const { return session.home() + "/.local/state/kovrune/last_table.txt"; }
  void key(const std::string& name, int wait_ms = 300) {
    ASSERT_TRUE(session.key(name));
    e2e::sleep_ms(wait_ms);
  }
  void click(int x, int y, int button = 1) {
    ASSERT_TRUE(session.click(x, y, button));
    e2e::sleep_ms(300);
  }
  // The question's green yes button, centred on the small mode's screen, is on show.
  static bool asked(const kit::Pixmap& shot) {
    if (!shot) return false;
    int green = 0;
    for (int y = 300 - 65 + 70; y < 300 - 65 + 98; ++y)
      for (int x = 400 - 200 + 156; x < 400 - 200 + 238; ++x) {
        const uint32_t p = kit::ReadPixel(shot, x, y);
        green += int((p >> 8) & 0xff) > int((p >> 16) & 0xff) + 40;
      }
    return green > 1000;
  }
};

TEST_F(RecoveryWindowTest, ATableLeftByAKilledGameComesBackAsItsRecordHoldsIt) {
  ASSERT_NO_FATAL_FAILURE(start_on_table());
  // The easy deal, in the large mode: ten pieces in a column at x 850. Two of them carried below
  // the picture, one turned.
  key("v");
  key("y", 2000);
  click(850, 30);
  click(300, 700);
  click(300, 700, 3);
  click(850, 180);
  click(700, 700);
  EXPECT_FALSE(fs::exists(record())) << "written only once the table has stood still";
  e2e::sleep_ms(4500);
  ASSERT_TRUE(fs::exists(record())) << "no record a few seconds after the last move";
  const std::string recorded = file_text(record());
  ASSERT_EQ(recorded.rfind("0000sorla\r\n", 0), 0u);
  EXPECT_EQ((fs::status(record()).permissions() & fs::perms::all), fs::perms::owner_read | fs::perms::owner_write);

  ASSERT_TRUE(session.signal_game(SIGKILL));
  int status = 0;
  ASSERT_TRUE(session.wait_exit(5000, status));
  EXPECT_EQ(status, 128 + SIGKILL);
  ASSERT_EQ(file_text(record()), recorded) << "the record outlives the game";

  ASSERT_TRUE(session.start_game());
  ASSERT_NE(session.find_window(e2e::kTitle, 20000), "") << session.game_stderr();
  e2e::sleep_ms(800);
  click(790, 590);  // the opening show cut short
  const kit::Pixmap question = shot_until("question.png", asked);
  ASSERT_TRUE(asked(question)) << "no question after the opening show";
  key("y", 2000);
  EXPECT_TRUE(fs::exists(record())) << "the table is not saved yet";

  // Saved now: the saved jigsaw's state file is the table as it came back, line by line the
  // record's table.
  key("s", 1000);
  const std::string saved = file_text(save_folder() + "0000sorla.txt");
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(saved, recorded.substr(recorded.find('\n') + 1)) << "every piece as it was at the record";
  for (int waited = 0; waited < 3000 && fs::exists(record()); waited += 100) e2e::sleep_ms(100);
  EXPECT_FALSE(fs::exists(record())) << "the work is saved: the record goes";
}

}  // namespace
