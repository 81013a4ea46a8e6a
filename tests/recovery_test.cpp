// Crash recovery: the table with unsaved progress kept in the recovery record a few seconds after
// it last changed, the record gone once the work is saved or given up, and a record left by a game
// that did not end cleanly offered back at the next start. Through real passes of the main loop
// on the test's clock; a game killed outright is a game whose memory is gone while its files stay.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/recovery_commands.h"
#include "app/startup.h"
#include "kit/kit.h"
#include "kit/kit_test.h"
#include "model/board.h"
#include "model/box_contents.h"
#include "model/table_colour.h"
#include "saves/recovery_record.h"
#include "saves/save_format.h"
#include "saves/saving.h"
#include "screens/popups.h"
#include "screens/screen_geometry.h"
#include "shell/display_modes.h"
#include "shell/end_program.h"
#include "shell/messages.h"
#include "shell/resources.h"
#include "state/game_state.h"
#include "support/play_fixture.h"
#include "support/puzzle_fixture.h"

namespace fs = std::filesystem;

namespace {

using namespace game;

std::string file_text(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The 3 × 3 puzzle "t" at home beside the default puzzle and "a"; the record's folder in the
// test's library, not made yet.
class RecoveryTest : public fixture::TableTest {
 protected:
  void SetUp() override {
    fixture::TableTest::SetUp();
    fs::remove_all(lib_.save_dir());
    fs::create_directories(lib_.save_dir());
    for (const char* name : {"0000sorla", "a"}) lib_.add_puzzle(name);
    load(3, 3);
    load_start_pictures();
    grecovery_dir = lib_.root() + "state/kovrune/";
    fs::remove_all(lib_.root() + "state");
    recovery_at_launch();
    kit::SetMilliSecsForTest(1000);
  }
  void TearDown() override {
    kit::SetMilliSecsForTest(-1);
    grecovery_dir.clear();
    recovery_at_launch();
    if (gfull_screen == 1) full_screen();
    fixture::TableTest::TearDown();
  }

 public:
  std::string record() const { return grecovery_dir + "last_table.txt"; }
  // The player's work: piece 5 carried to (600, 450), piece 2 turned.
  static void play_a_little() {
    click_at(140, 140);
    move_to(600, 450);
    press_button(1);
    click_at(180, 100, 2);
  }
  // A pass that sees the table as it is, then the table left still for the record's delay and a
  // little more.
  static void stand_still() {
    passes(1);
    kit::Delay(kRecordDelay + 100);
    passes(2);
  }
  // The game killed outright and started again: nothing of it left but its files; the default
  // puzzle's opening show, cut short by a click.
  static void start_again() {
    launch_states();
    set_end_for_test(false);
    find_recovery_record();
    passes(2);  // the title: the default puzzle dealt, its show begun
    ASSERT_EQ(gstate, game_state::anim);
    click_at(790, 590);
    passes(2);
    ASSERT_EQ(gstart, 0);
  }
  static void click_yes() {
    click_at((800 - kit::ImageWidth(grestore_table_img)) / 2 + geometry::kPopupYes.x1 + 10,
             (600 - kit::ImageHeight(grestore_table_img)) / 2 + geometry::kPopupYes.y1 + 10);
  }
};

TEST_F(RecoveryTest, TheTableIsRecordedAFewSecondsAfterItLastChangedAndAStillTableCostsNothing) {
  passes(3);
  stand_still();
  EXPECT_FALSE(fs::exists(record())) << "a table without unsaved progress is not recorded";
  play_a_little();
  passes(3);
  EXPECT_FALSE(fs::exists(record()));
  kit::Delay(kRecordDelay - 500);
  const int due = keep_recovery_record(false);
  EXPECT_GT(due, 0) << "the wait sleeps until the record falls due";
  EXPECT_LE(due, 500);
  EXPECT_EQ(keep_recovery_record(true), -1) << "while something changes with time the ticks wake the loop";
  passes(1);
  EXPECT_FALSE(fs::exists(record())) << "not before the delay";
  kit::Delay(600);
  passes(1);
  ASSERT_TRUE(fs::exists(record()));

  // The puzzle's name, then the table in the saved jigsaw's state format, private to the player.
  std::string name, problem;
  saved_jigsaw saved;
  ASSERT_TRUE(read_recovery_record(name, saved, problem)) << problem;
  EXPECT_EQ(name, "t");
  EXPECT_EQ(saved, table_now());
  EXPECT_EQ(file_text(record()).rfind("t\r\n", 0), 0u);
  struct stat info = {};
  ASSERT_EQ(stat(record().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(grecovery_dir.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  // A still table: no timeout for the wait, and no write however long it stands.
  EXPECT_EQ(keep_recovery_record(false), -1);
  fixture::write_lines(record(), {"marker"});
  for (int i = 0; i < 5; ++i) stand_still();
  EXPECT_EQ(file_text(record()), "marker\r\n") << "a still table is not written again";
  // A change, shown or hidden pieces and the colour too, is recorded again after the delay.
  press({'E'});
  passes(3);
  EXPECT_EQ(file_text(record()), "marker\r\n");
  stand_still();
  ASSERT_TRUE(read_recovery_record(name, saved, problem)) << problem;
  EXPECT_EQ(saved, table_now());
}

// The record goes when the work is saved or given up; a quit signal and a crash leave it.
TEST_F(RecoveryTest, TheRecordGoesOnceTheWorkIsSavedOrGivenUpAndStaysOnAQuitSignal) {
  const struct {
    const char* what;
    std::function<void()> play;
    bool stays, ends;
  } cases[] = {
      {"saved", [] { press({'S'}); }, false, false},
      {"dealt again",
       [] {
         press({'R', 'Y'});
       },
       false, false},
      {"another puzzle dealt from its page",
       [] {
         press({'N'});
         click_at(8 + 5, 66 + 5);
         press({'Y'});
       },
       false, false},
      {"quit through the quit question",
       [] {
         press({kit::KEY_ESCAPE, kit::KEY_ESCAPE});
       },
       false, true},
      {"quit by yes to the quit question",
       [] {
         press({kit::KEY_ESCAPE});
         click_at((800 - kit::ImageWidth(gexit_img)) / 2 + geometry::kQuitYes.x1 + 10,
                  (600 - kit::ImageHeight(gexit_img)) / 2 + geometry::kQuitYes.y1 + 10);
       },
       false, true},
      {"the close button, twice",
       [] {
         kit::PostWindowClose();
         passes(2);
         kit::PostWindowClose();
         passes(2);
       },
       false, true},
      {"a quit signal",
       [] {
         kit::PostQuit();
         passes(2);
       },
       true, true},
      {"the quit question answered no",
       [] {
         press({kit::KEY_ESCAPE, 'N'});
       },
       true, false},
      {"another puzzle clicked, no",
       [] {
         press({'N'});
         click_at(8 + 5, 66 + 5);
         press({'C'});
       },
       true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    play_a_little();
    stand_still();
    ASSERT_TRUE(fs::exists(record()));
    c.play();
    passes(1);
    EXPECT_EQ(fs::exists(record()), c.stays);
    EXPECT_EQ(end_requested(), c.ends);
    TearDown();
  }
}

// Killed after the record's delay and started again: the question comes after the opening show;
// yes brings the table back exactly as the record holds it, piece by piece, as a table with
// unsaved progress; any other answer leaves the default start and removes the record.
TEST_F(RecoveryTest, AGameKilledAfterTheRecordIsOfferedItsTableBack) {
  const struct {
    const char* what;
    std::function<void()> answer;
    bool back;
  } cases[] = {
      {"Y", [] { press({'Y'}); }, true},
      {"yes clicked", [] { RecoveryTest::click_yes(); }, true},
      {"N", [] { press({'N'}); }, false},
      {"another key", [] { press({'C'}); }, false},
      {"a click beside yes", [] { click_at(20, 580); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    play_a_little();
    choose_box(2);
    put_in_box(7);  // piece 7 into box 2
    show_piece(3, 0);
    set_table_colour(10, 20, 30);
    stand_still();
    std::string name, problem;
    saved_jigsaw recorded;
    ASSERT_TRUE(read_recovery_record(name, recorded, problem)) << problem;
    ASSERT_EQ(recorded, table_now());

    ASSERT_NO_FATAL_FAILURE(start_again());
    EXPECT_EQ(gpop, popup::restore_table);
    EXPECT_EQ(gname, kDefaultPuzzle) << "the default start under the question";
    passes(1);
    const kit::Pixmap screen = kit::GrabScreen();
    const int x0 = (800 - kit::ImageWidth(grestore_table_img)) / 2 + geometry::kPopupYes.x1 + 20;
    const int y0 = (600 - kit::ImageHeight(grestore_table_img)) / 2 + geometry::kPopupYes.y1 + 10;
    const uint32_t yes = kit::ReadPixel(screen, x0, y0);
    EXPECT_GT(int((yes >> 8) & 0xFF), int((yes >> 16) & 0xFF) + 40) << "the question's green yes button is on show";
    c.answer();
    passes(1);
    EXPECT_EQ(gpop, popup::none);
    if (c.back) {
      EXPECT_EQ(gname, "t");
      EXPECT_EQ(table_now(), recorded) << "every piece, group, turn, box, visibility, the colour";
      EXPECT_EQ(gbox_pce_n[2], 1);
      EXPECT_EQ(gunsaved_progress, 1) << "work not saved yet";
      EXPECT_TRUE(fs::exists(record())) << "the record still holds it";
      stand_still();
      EXPECT_EQ(file_text(record()).rfind("t\r\n", 0), 0u);
    } else {
      EXPECT_EQ(gname, kDefaultPuzzle);
      EXPECT_FALSE(fs::exists(record()));
    }
    EXPECT_FALSE(end_requested());
    // Started once more: no question.
    ASSERT_NO_FATAL_FAILURE(start_again());
    EXPECT_EQ(gpop, c.back ? popup::restore_table : popup::none);
    TearDown();
  }
}

// A quit through the question leaves no record, and so no question at the next start.
TEST_F(RecoveryTest, AQuitThroughTheQuestionLeavesNoQuestionAtTheNextStart) {
  play_a_little();
  stand_still();
  ASSERT_TRUE(fs::exists(record()));
  press({kit::KEY_ESCAPE, kit::KEY_ESCAPE});
  ASSERT_TRUE(end_requested());
  ASSERT_NO_FATAL_FAILURE(start_again());
  passes(2);
  EXPECT_EQ(gpop, popup::none);
  EXPECT_EQ(gmessage, "");
}

// A record that is damaged, or whose puzzle is gone, is refused with a line in the message box
// once the opening show is over, and removed; nothing else changes.
TEST_F(RecoveryTest, ADamagedRecordOrOneWhosePuzzleIsGoneIsRefused) {
  const struct {
    const char* what;
    std::vector<std::string> lines;
    std::string why;
  } cases[] = {
      {"cut short", {"t", "100", "200"}, "it has 2 lines, not the 68 lines of a jigsaw of 9 pieces"},
      {"a word for a number", {"t", "one"}, "it has 1 lines, not the 68 lines of a jigsaw of 9 pieces"},
      {"its puzzle gone", {"0001gone", "1"}, "its puzzle 0001gone is gone"},
      {"no puzzle's name", {"../t", "1"}, "it names no puzzle"},
      {"empty", {}, "it names no puzzle"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    fs::create_directories(grecovery_dir);
    fixture::write_lines(record(), c.lines);
    ASSERT_NO_FATAL_FAILURE(start_again());
    EXPECT_EQ(gpop, popup::none);
    EXPECT_EQ(gmessage, "Your last table could not be brought back: " + c.why);
    EXPECT_FALSE(fs::exists(record()));
    EXPECT_EQ(gname, kDefaultPuzzle);
    TearDown();
  }
}

}  // namespace
