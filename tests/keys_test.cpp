// The key commands: the keys of every state, the table's keys, and the tail after every key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/preference_screen.h"
#include "app/preferences.h"
#include "kit/kit.h"
#include "kit/kit_test.h"
#include "model/board.h"
#include "model/box_contents.h"
#include "model/dealing.h"
#include "play/rotation.h"
#include "saves/restoring.h"
#include "saves/save_files.h"
#include "screens/hidden_puzzles.h"
#include "screens/key_table.h"
#include "screens/library.h"
#include "screens/library_pages.h"
#include "screens/popups.h"
#include "screens/screen_geometry.h"
#include "shell/end_program.h"
#include "shell/messages.h"
#include "shell/resources.h"
#include "shell/table_drawing.h"
#include "shows/anim.h"
#include "state/game_state.h"
#include "support/play_fixture.h"

namespace fs = std::filesystem;

namespace {

using namespace game;

// Short names for the two kit key codes the case tables below use most.
constexpr int kEsc = kit::KEY_ESCAPE;
constexpr int kEquals = kit::KEY_EQUALS;

// Keys pressed one by one through real passes of the main loop, over a 3 × 3 puzzle at home.
class KeysTest : public fixture::TableTest {
 protected:
  // The base fixture's SetUp runs first, then load lays out a 3 × 3 puzzle, so the tests below can
  // index gpiece from 1 to 9.
  void SetUp() override {
    fixture::TableTest::SetUp();
    load(3, 3);
  }
};

TEST_F(KeysTest, PopUpKeysOpenCloseAndReplaceEachOther) {
  struct Case {
    std::vector<int> keys;
    popup pop;
  };
  // Each row is the keys pressed and the pop-up left after the last of them. A pop-up key pressed
  // again closes its pop-up. Another pop-up key replaces it, as with D then Q. N, C and F2 close a
  // pop-up without opening one. Y closes the pop-up on show, including X, without ending the game.
  const Case cases[] = {
      {{'D'}, popup::D},
      {{'D', 'D'}, popup::none},
      {{'D', 'Q'}, popup::Q},
      {{'Q', 'Q'}, popup::none},
      {{'R'}, popup::R},
      {{'R', 'R'}, popup::none},
      {{kEquals}, popup::fetch},
      {{kEquals, kEquals}, popup::none},
      {{'D', 'N'}, popup::none},
      {{'R', 'C'}, popup::none},
      {{'Q', kEquals}, popup::fetch},
      {{kEsc}, popup::X},
      {{kEsc, 'Y'}, popup::none},
      {{kEquals, 'Y'}, popup::none},
      {{'R', kit::KEY_F2}, popup::none},
  };
  // Only gpop is reset between rows. The rest of the state carries over from the row before, so
  // each row checks nothing but the pop-up its own keys leave.
  for (const Case& c : cases) {
    gpop = popup::none;
    press(c.keys);
    // keys.back() is streamed as an int, so a letter shows as its code, for example 68 for 'D'.
    EXPECT_EQ(gpop, c.pop) << "after " << c.keys.size() << " keys ending in " << c.keys.back();
  }
  // Checked once after all rows: no row, not even Esc then Y, asked the program to end.
  EXPECT_FALSE(end_requested());
}

TEST_F(KeysTest, YesConfirmsThePopUpOnShowButNeverQuits) {
  // Three puzzles in the library, and only "a" has a saved jigsaw. The D step below relies on that
  // to pick "b".
  for (const char* name : {"0000sorla", "a", "b"}) lib_.add_puzzle(name);
  lib_.add_saved("a");
  // Piece 2 is put in group 4 and gp_curr is 4, so that after R and Y both reading 0 shows the
  // deal cleared the groups.
  gpiece[2].gp = 4;
  gp_curr = 4;
  // R then Y deals the same puzzle again: gname stays "t".
  press({'R', 'Y'});
  EXPECT_EQ(gpop, popup::none);
  EXPECT_EQ(gname, "t");
  EXPECT_EQ(gpiece[2].gp, 0) << "the puzzle was dealt again";
  EXPECT_EQ(gp_curr, 0);
  press({'D', 'Y'});
  EXPECT_EQ(gname, "b") << "the first puzzle without a saved jigsaw";
  press({'Q', 'Y'});
  EXPECT_NE(gname, "b") << "another puzzle";
  EXPECT_EQ(gstate, game_state::jigsaw);
  // Esc then Y closes the quit question like any other pop-up. The lone Y after it, with nothing
  // on show, changes nothing.
  press({kEsc, 'Y'});
  EXPECT_EQ(gpop, popup::none);
  EXPECT_FALSE(end_requested());
  press({'Y'});
  EXPECT_EQ(gpop, popup::none);
}

TEST_F(KeysTest, OpeningAPopUpPutsTheCarriedPieceDownWhereItIs) {
  // The letters are cast to int so that the braced list has one element type with kEquals.
  for (int key : {int('D'), int('Q'), int('R'), kEquals}) {
    gpop = popup::none;
    // Piece 4 is being carried at x 321 with no group joined. After the key, the piece must be
    // dropped where it is, and gp_curr must still be 0, so the drop joined nothing.
    gmov = 4;
    gpiece[4].x = 321;
    gp_curr = 0;
    press({key});
    EXPECT_EQ(gmov, 0) << key;
    EXPECT_EQ(gpiece[4].x, 321);
    EXPECT_EQ(gp_curr, 0) << "nothing was joined";
  }
}

TEST_F(KeysTest, EscWhileCarryingPutsThePieceDownBeforeAskingToQuit) {
  // A click on piece 5's own position picks it up. The assert makes sure the test really starts
  // while carrying it.
  click_at(gpiece[5].x, gpiece[5].y);
  ASSERT_EQ(gmov, 5);
  press({kEsc});
  EXPECT_EQ(gpop, popup::X);
  EXPECT_EQ(gmov, 0) << "the pointer, not the piece, stands over the question";
  EXPECT_FALSE(end_requested());
}

// "=" on a layout whose key there gives another character (or none) still opens the pop-up.
TEST_F(KeysTest, EqualsIsFoundByItsPlaceOnTheKeyboard) {
  // The same physical key is posted with an apostrophe, with no character and with '='. Down and
  // up are posted separately because press cannot give a character that differs from the key, and
  // two passes take both events.
  for (int character : {int('\''), 0, int('=')}) {
    gpop = popup::none;
    kit::PostKeyOnLayout(kEquals, character, true);
    kit::PostKeyOnLayout(kEquals, character, false);
    passes(2);
    EXPECT_EQ(gpop, popup::fetch) << "character " << character;
  }
}

// Yes to D or Q during the opening show ends the show before dealing: the pointer comes back,
// and the next show is a completion show, which Esc does not end the game from.
TEST_F(KeysTest, DealingDuringTheOpeningShowEndsIt) {
  for (const char* name : {"0000sorla", "a", "b"}) lib_.add_puzzle(name);
  for (int key : {int('D'), int('Q')}) {
    // Every piece starts 300 right and 200 below its home, so the glide cannot finish within the
    // few passes of press.
    for (int k = 1; k <= gtot; ++k) place(k, gpiece[k].x0 + 300, gpiece[k].y0 + 200);  // far to glide
    gstate = game_state::anim;
    ganim_state = 1;
    gstart = 1;
    gmouse_visible = 0;
    // D or Q opens its question and Y confirms it. The deal must clear gstart and give the pointer
    // back.
    press({key, 'Y'});
    EXPECT_EQ(gstate, game_state::jigsaw) << key;
    EXPECT_EQ(gstart, 0) << key;
    EXPECT_EQ(gmouse_visible, 1) << key;
  }
  // Three 7s start the show again, now with gstart 0. The escape table below has Esc ending the
  // game in anim with start 1 but only asking X with start 0. So this checks the deal really
  // cleared gstart.
  press({'7', '7', '7'});
  ASSERT_EQ(gstate, game_state::anim);
  press({kEsc});
  EXPECT_FALSE(end_requested());
  EXPECT_EQ(gpop, popup::X);
}

// Straightening a carried, turned, whole-puzzle group finishes the puzzle: it is put down for its
// show and stays where the show leaves it.
TEST_F(KeysTest, APuzzleFinishedWhileCarriedIsPutDown) {
  // All nine pieces are in group 1 and gp_curr is 1, so the whole puzzle is one group. gfinale 0
  // lets finishing it start a completion show.
  for (int k = 1; k <= 9; ++k) gpiece[k].gp = 1;
  gp_curr = 1;
  gfinale = 0;  // as after a deal
  // Piece 1 is turned and align(1) brings the group to it, so U has something to straighten.
  gpiece[1].a = 1;
  align(1);
  click_at(gpiece[5].x, gpiece[5].y);
  ASSERT_EQ(gmov, 5);
  press({'U'});
  passes(3);
  EXPECT_EQ(gmov, 0);
  // Clicks in the corner, at most five times, until the state is jigsaw again. The assert stops
  // the test if the show never hands back the table.
  for (int i = 0; i < 5 && gstate != game_state::jigsaw; ++i) click_at(5, 5);
  ASSERT_EQ(gstate, game_state::jigsaw);
  const int x = gpiece[5].x;
  // The piece is no longer carried, so moving the pointer across the table leaves piece 5's x as
  // it was.
  move_to(700, 500);
  EXPECT_EQ(gpiece[5].x, x) << "the finished puzzle no longer follows the pointer";
}

// Keys that once threw the player's work away, left a screen half-way or said something untrue,
// each played from where it happens to what the player must find afterwards.
class KeyMendsTest : public KeysTest {
 protected:
  void SetUp() override {
    KeysTest::SetUp();
    // The save folder is emptied and made again, so the saved jigsaws of the case before do not
    // enter this case's counts, such as the "1 saved jigsaw" of the K question.
    fs::remove_all(lib_.save_dir());
    fs::create_directories(lib_.save_dir());
    fs::remove(hidden_puzzles_file());  // a case before killed the game's puzzles
    for (const char* name : {"0000sorla", "a", "b"}) lib_.add_puzzle(name);
    lib_.add_saved("a");
    // table_kept checks gname "t" with exactly these coordinates of piece 5.
    place(5, 600, 450);  // the player's table: one piece moved away
  }
  // The opening show, its pieces on their way home.
  static void opening_show() {
    // Each piece is moved 300 right and 200 below its home, so the glide is still running after
    // the three passes below.
    for (int k = 1; k <= gtot; ++k) place(k, gpiece[k].x0 + 300, gpiece[k].y0 + 200);
    gstate = game_state::anim;
    ganim_state = 1;
    gstart = 1;
    gmouse_visible = 0;
    gfinale = 1;  // as at launch: the finished default puzzle starts no completion show
    passes(3);    // set up and a few steps of the glide
  }
  // The preference panel's row (from 0), its yes (true) or no button, clicked.
  static void click_preference(int row, bool yes) {
    // The panel is centred on the 800 × 600 screen. The no button lies kPreferGap to the right of
    // yes, and each row lies kPreferRowStep below the one before. The +5 puts the click inside the
    // button, not on its corner.
    const int x0 = (800 - kit::ImageWidth(gprefer)) / 2;
    const int y0 = (600 - kit::ImageHeight(gprefer)) / 2;
    click_at(x0 + geometry::kPreferYesX + (yes ? 0 : geometry::kPreferGap) + 5,
             y0 + geometry::kPreferFirstRowY + geometry::kPreferRowStep * row + 5);
  }
  // Help opened over the screen, and its row of the key clicked.
  static void click_help_row(char key) {
    // H is pressed first, so this opens help over whatever screen the case has reached. Only page
    // 4 is used for the row's place.
    press({'H'});
    const int page = 4;  // the kill pages
    const geometry::help_page& p = geometry::kHelpPages[page];
    // The key's index in the page's letters gives its slot. Indices below first_column are in the
    // first column, and the rest start again at the second column's top. For example, with
    // first_column 16, index 18 is the third row of the second column: 2 × kHelpRowHeight below
    // first_top, plus 14 to land mid-row.
    const int i = int(std::string(p.letters).find(key));
    const bool first = i < p.first_column;
    const int cx = (800 - kit::ImageWidth(ghelp[page])) / 2;
    const int cy = (600 - kit::ImageHeight(ghelp[page])) / 2;
    click_at(cx + (first ? geometry::kHelpFirstColumnX : geometry::kHelpSecondColumnX) + 100,
             cy + p.first_top + (first ? i : i - p.first_column) * geometry::kHelpRowHeight + 14);
  }

 public:
  // Still the player's to deal: its folder is there and a kill has not hidden it.
  bool puzzle_there(const std::string& name) const {
    // A puzzle counts as gone if its folder was removed or if its name is in the hidden set.
    return fs::exists(lib_.puzzle_dir(name)) && hidden_puzzles().count(name) == 0;
  }
  bool table_kept() const { return gname == "t" && gpiece[5].x == 600 && gpiece[5].y == 450; }
  // Every piece must sit at its home place and be in group 1, meaning finished as one group.
  static bool finished_and_home() {
    for (int k = 1; k <= gtot; ++k) {
      if (gpiece[k].x != gpiece[k].x0 || gpiece[k].y != gpiece[k].y0 || gpiece[k].gp != 1) return false;
    }
    return true;
  }
  // The opening show counts as ended only when gstart is cleared, the pointer is back and every
  // piece is home in one group, as if the glide had run to its end.
  static bool show_ended() { return gstart == 0 && gmouse_visible == 1 && finished_and_home(); }
  // The saved jigsaw of the puzzle on the table holds every piece at home in one group.
  static bool saved_finished() {
    saved_jigsaw saved;
    std::string problem;
    // The file is read for the puzzle now on the table. Any read failure makes the check false
    // rather than failing the test there.
    if (!read_state(saved_state_file(gname), gtot, saved, problem)) return false;
    for (int k = 1; k <= gtot; ++k) {
      // The saved pieces are indexed from 1, like gpiece, and each must be at home, upright and in
      // group 1.
      const saved_piece& p = saved.pieces[size_t(k)];
      if (p.x != gpiece[k].x0 || p.y != gpiece[k].y0 || p.a != 0 || p.gp != 1) return false;
    }
    return true;
  }
};

TEST_F(KeyMendsTest, NothingIsLostWithoutAQuestionAndEveryWayOutEndsWhereItShould) {
  // Captured by reference in the check lambdas for the two cases that must show only this word.
  const std::string nothing_marked = "Click puzzles to mark them, then press K";
  struct Case {
    const char* what;
    std::function<void(KeyMendsTest&)> play;
    std::function<void(KeyMendsTest&)> check;
  };
  // Each case has a play step from a fresh fixture and a check of what the player finds
  // afterwards. The play lambdas take the fixture so they can use its helpers.
  const Case cases[] = {
      {"K twice from the table, nothing marked: only a word",
       [](KeyMendsTest&) {
         // The first K opens the kill pages. The second, with nothing marked, must show only the
         // word: no question and no change to the table.
         press({'K', 'K'});
       },
       [&](KeyMendsTest& t) {
         EXPECT_EQ(gstate, game_state::delete1);
         EXPECT_EQ(gpop, popup::none);
         EXPECT_EQ(gmessage, nothing_marked);
         EXPECT_TRUE(t.table_kept());
       }},
      {"the help row K, nothing marked: only a word",
       [](KeyMendsTest&) {
         press({'K'});
         // K first, so the help page opened by click_help_row is over the kill pages, matching the
         // page 4 it measures.
         click_help_row('K');
       },
       [&](KeyMendsTest& t) {
         EXPECT_EQ(gstate, game_state::help);
         EXPECT_EQ(gmessage, nothing_marked);
         EXPECT_TRUE(t.table_kept());
       }},
      {"A then K asks, naming what goes, the table in play with its puzzle",
       [](KeyMendsTest&) {
         // On the kill pages A marks "a", "b" and "t", hence the count of 3 and the line about the
         // table in play. The library's fourth puzzle survives the Y case below.
         press({'K', 'A', 'K'});
       },
       [](KeyMendsTest& t) {
         EXPECT_EQ(gpop, popup::K);
         EXPECT_EQ(gstate, game_state::delete1);
         EXPECT_EQ(gpop_line, "3 puzzles and 1 saved jigsaw go,\nand the table in play goes with them.");
         EXPECT_TRUE(t.puzzle_there("a") && t.puzzle_there("b") && t.puzzle_there("t"));
       }},
      {"the question leaves the table out when its puzzle is not marked",
       [](KeyMendsTest&) {
         press({'K'});
         // The first slot of the kill page holds "a". Marking only it leaves "t" out, so the
         // question drops the line about the table.
         click_at(8 + 2, 66 + 2);  // the first slot: "a"
         press({'K'});
       },
       [](KeyMendsTest&) {
         EXPECT_EQ(gpop, popup::K);
         EXPECT_EQ(gpop_line, "1 puzzle and 1 saved jigsaw go.");
       }},
      {"the help row K with marks asks too",
       [](KeyMendsTest&) {
         press({'K', 'A'});
         click_help_row('K');
       },
       [](KeyMendsTest& t) {
         EXPECT_EQ(gpop, popup::K);
         EXPECT_TRUE(t.puzzle_there("a"));
       }},
      {"N to the question keeps every puzzle and its mark",
       [](KeyMendsTest&) {
         press({'K', 'A', 'K', 'N'});
       },
       [](KeyMendsTest& t) {
         EXPECT_EQ(gpop, popup::none);
         EXPECT_EQ(gstate, game_state::delete1);
         // N keeps the three marks as well as the puzzles and the saved file of "a".
         EXPECT_EQ(marked_count(), 3);
         EXPECT_TRUE(t.puzzle_there("a") && t.puzzle_there("b") && t.puzzle_there("t"));
         EXPECT_TRUE(fs::exists(saved_state_file("a")));
       }},
      {"any other key keeps them too",
       [](KeyMendsTest&) {
         press({'K', 'A', 'K', 'C'});
       },
       [](KeyMendsTest& t) {
         EXPECT_EQ(gpop, popup::none);
         EXPECT_TRUE(t.puzzle_there("a") && t.puzzle_there("t"));
       }},
      {"Y kills the marked puzzles with their saved jigsaws",
       [](KeyMendsTest&) {
         // Y removes the three marked puzzles and the saved jigsaw of "a". The table in play went
         // with them, so the state comes back to jigsaw.
         press({'K', 'A', 'K', 'Y'});
       },
       [](KeyMendsTest& t) {
         EXPECT_FALSE(t.puzzle_there("a") || t.puzzle_there("b") || t.puzzle_there("t"));
         EXPECT_FALSE(fs::exists(saved_state_file("a")));
         EXPECT_TRUE(t.puzzle_there("0000sorla"));
         EXPECT_EQ(gstate, game_state::jigsaw);
       }},
      {"Y with the puzzle in play unmarked kills the marked and leaves the table as it was",
       [](KeyMendsTest&) {
         press({'K'});
         click_at(8 + 2, 66 + 2);  // the first slot: "a"
         // Only "a" is marked. "t" stays, and so does the moved piece 5 checked by table_kept.
         press({'K', 'Y'});
       },
       [](KeyMendsTest& t) {
         EXPECT_FALSE(t.puzzle_there("a"));
         EXPECT_TRUE(t.puzzle_there("b") && t.puzzle_there("t"));
         EXPECT_EQ(gstate, game_state::jigsaw);
         EXPECT_TRUE(t.table_kept());
       }},
      {"S during the opening show saves the table the show leaves",
       [](KeyMendsTest&) {
         opening_show();
         // S ends the glide first and saves the finished table, so the saved file holds every
         // piece home in one group, not the pieces mid-glide.
         press({'S'});
       },
       [](KeyMendsTest&) {
         EXPECT_EQ(gstate, game_state::jigsaw);
         EXPECT_TRUE(show_ended());
         EXPECT_TRUE(saved_finished());
       }},
      {"S during a replay of the show saves the table the show leaves",
       [](KeyMendsTest&) {
         // Three 7s replay the show from the table, and S during it must save the finished table
         // just the same.
         press({'7', '7', '7', 'S'});
       },
       [](KeyMendsTest&) { EXPECT_TRUE(saved_finished()); }},
      {"N during the opening show ends it, pointer and all",
       [](KeyMendsTest&) {
         opening_show();
         press({'N'});
       },
       [](KeyMendsTest&) {
         EXPECT_EQ(gstate, game_state::new1);
         EXPECT_TRUE(show_ended());
       }},
      {"K during the opening show ends it",
       [](KeyMendsTest&) {
         opening_show();
         press({'K'});
       },
       [](KeyMendsTest&) {
         EXPECT_EQ(gstate, game_state::delete1);
         EXPECT_TRUE(show_ended());
       }},
      {"L during the opening show ends it",
       [](KeyMendsTest&) {
         opening_show();
         press({'L'});
       },
       [](KeyMendsTest&) { EXPECT_TRUE(show_ended()); }},
      {"H during the opening show opens the table's help",
       [](KeyMendsTest&) {
         opening_show();
         press({'H'});
       },
       [](KeyMendsTest&) {
         EXPECT_EQ(gstate, game_state::help);
         EXPECT_EQ(gstate1, game_state::jigsaw);
         EXPECT_TRUE(show_ended());
       }},
      {"F1 during the opening show does nothing",
       [](KeyMendsTest&) {
         opening_show();
         // F1 does nothing while the opening show runs, although H opens the table's help there.
         // The show goes on with gstart still 1.
         press({kit::KEY_F1});
       },
       [](KeyMendsTest&) {
         EXPECT_EQ(gstate, game_state::anim);
         EXPECT_EQ(gstart, 1);
       }},
      {"F1 on the preference screen does nothing",
       [](KeyMendsTest&) {
         press({'I', kit::KEY_F1});
       },
       [](KeyMendsTest&) { EXPECT_EQ(gstate, game_state::prefer); }},
      {"F1 while straightening does nothing",
       [](KeyMendsTest&) {
         for (int k = 1; k <= gtot; ++k) gpiece[k].a = 1;  // a piece a pass stands upright
         // U starts straightening. With every piece turned, the straightening is still running
         // when F1 comes.
         press({'U', kit::KEY_F1});
       },
       [](KeyMendsTest&) { EXPECT_NE(gstate, game_state::help); }},
      {"preferences left by N forget the rows changed but not accepted",
       [](KeyMendsTest&) {
         press({'I'});
         click_preference(0, true);  // auto-help on, not accepted
         press({'N', kEsc, 'I'});
       },
       [](KeyMendsTest&) {
         EXPECT_EQ(gstate, game_state::prefer);
         EXPECT_EQ(gauto_helpk, 0) << "the next visit shows the preference as it is";
         EXPECT_EQ(gauto_help, 0);
       }},
      {"preferences accepted are shown on the next visit",
       [](KeyMendsTest&) {
         press({'I'});
         click_preference(0, true);
         const int x0 = (800 - kit::ImageWidth(gprefer)) / 2, y0 = (600 - kit::ImageHeight(gprefer)) / 2;
         click_at(x0 + geometry::kPreferAccept.x1 + 5, y0 + geometry::kPreferAccept.y1 + 5);
         press({'I'});
       },
       [](KeyMendsTest&) {
         EXPECT_EQ(gauto_help, 1);
         EXPECT_EQ(gauto_helpk, 1);
       }},
      {"X names the game, its version and where the credits are", [](KeyMendsTest&) { press({'X'}); },
       [](KeyMendsTest&) {
         // rfind at 0 checks that the message starts with the title. The find checks that the
         // credits path is built from gdata.
         EXPECT_EQ(gmessage.rfind(kit::AppTitle, 0), 0u) << gmessage;
         EXPECT_NE(gmessage.find(gdata + "CREDITS.txt"), std::string::npos) << gmessage;
         EXPECT_EQ(gmessage.find("http"), std::string::npos) << gmessage;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp runs again for every case and TearDown after it, so every case starts from the same
    // library, save folder and moved piece 5.
    SetUp();
    c.play(*this);
    c.check(*this);
    // No case, whatever it presses, may ask the program to end.
    EXPECT_FALSE(end_requested());
    TearDown();
  }
}

TEST_F(KeysTest, NOnlyClosesAPopUpAndOtherwiseOpensTheNewPuzzlePages) {
  // N with the D question on show only closes it. A second N, with nothing on show, opens the
  // new-puzzle pages.
  press({'D', 'N'});
  EXPECT_EQ(gstate, game_state::jigsaw);
  EXPECT_EQ(gpop, popup::none);
  press({'N'});
  EXPECT_EQ(gstate, game_state::new1);
}

TEST_F(KeysTest, EscapeOutcomeInEveryState) {
  lib_.add_saved("t");  // the saved-jigsaw pages stay on show
  using S = game_state;
  struct Case {
    S state, state1;
    int start;
    popup pop;
    bool ends;
    S state_after;
    popup pop_after;
  };
  // Read by rows. With X on show Esc ends the game, and during the opening show (start 1) it ends
  // it at once. On the table, while straightening, and during a show with start 0, it asks X. On
  // the page screens and the preference panel it goes back to the table and closes any pop-up.
  // Help over the table asks X and stays on help, while help over any other screen goes to the
  // table.
  const Case cases[] = {
      {S::anim, S::title, 1, popup::none, true, S::anim, popup::none},
      {S::jigsaw, S::title, 0, popup::X, true, S::jigsaw, popup::X},
      {S::box, S::title, 0, popup::X, true, S::box, popup::X},
      {S::jigsaw, S::title, 0, popup::none, false, S::jigsaw, popup::X},
      {S::unrotate, S::title, 0, popup::none, false, S::unrotate, popup::X},
      {S::anim, S::title, 0, popup::none, false, S::anim, popup::X},
      {S::new1, S::title, 0, popup::none, false, S::jigsaw, popup::none},
      {S::delete1, S::title, 0, popup::none, false, S::jigsaw, popup::none},
      {S::load1, S::title, 0, popup::none, false, S::jigsaw, popup::none},
      {S::box, S::title, 0, popup::none, false, S::jigsaw, popup::none},
      {S::box, S::title, 0, popup::D, false, S::jigsaw, popup::none},
      {S::help, S::jigsaw, 0, popup::none, false, S::help, popup::X},
      {S::help, S::box, 0, popup::none, false, S::jigsaw, popup::none},
      {S::help, S::load1, 0, popup::none, false, S::jigsaw, popup::none},
      {S::help, S::new1, 0, popup::R, false, S::jigsaw, popup::none},
      {S::prefer, S::title, 0, popup::none, false, S::jigsaw, popup::none},
  };
  for (const Case& c : cases) {
    // The end flag is cleared for each row, since the rows that end the game would otherwise leave
    // it set for the rows after them.
    set_end_for_test(false);
    gstate = c.state;
    gstate1 = c.state1;
    gstart = c.start;
    gpop = c.pop;
    // gauto_helpk is set to 1 so that the preference row can show Esc resetting it to -1.
    gauto_helpk = 1;
    ganim_state = 1;
    press({kEsc});
    const std::string label =
        std::string(state_name(c.state)) + " over '" + state_name(c.state1) + "' with '" + popup_name(c.pop) + "'";
    EXPECT_EQ(end_requested(), c.ends) << label;
    EXPECT_EQ(gstate, c.state_after) << label;
    EXPECT_EQ(gpop, c.pop_after) << label;
    if (c.state == S::prefer) {
      EXPECT_EQ(gauto_helpk, -1) << "edits are dropped";
    }
  }
}

// From the box screen and from its help page alike.
TEST_F(KeysTest, EscapeFromABoxShowsTheBoxsLoosePieces) {
  // Esc must do the same from the box screen and from help over it.
  for (game_state state : {game_state::box, game_state::help}) {
    SCOPED_TRACE(state_name(state));
    gstate = state;
    gstate1 = game_state::box;
    gbox = 3;
    gbox_vis[3] = 0;
    // Piece 2 is a loose piece of box 3. Piece 5 is also marked box 3 but belongs to group 1, so
    // Esc shows only piece 2 and turns the box's visibility on.
    gpiece[2].box = 3;
    gpiece[2].visible = 0;
    gpiece[5].box = 3;
    gpiece[5].gp = 1;
    gpiece[5].visible = 0;
    press({kEsc});
    EXPECT_EQ(gstate, game_state::jigsaw);
    EXPECT_EQ(gpiece[2].visible, 1);
    EXPECT_EQ(gpiece[5].visible, 0) << "a joined piece is not the box's";
    EXPECT_EQ(gbox_vis[3], 1);
  }
}

TEST_F(KeysTest, TwoEscapesEndTheGameFromTheTable) {
  // The first Esc only asks. The second answers the question on show and ends the game.
  press({kEsc});
  EXPECT_FALSE(end_requested());
  press({kEsc});
  EXPECT_TRUE(end_requested());
}

TEST_F(KeysTest, SevenThreeTimesInARowReplaysTheShow) {
  gfinale = 0;
  // A between 7s breaks the run, so the last 7 counts as the first of a new one: g777 is 1.
  press({'7', '7', 'A', '7'});
  EXPECT_EQ(gstate, game_state::jigsaw);
  EXPECT_EQ(g777, 1);
  // Two more 7s make three in a row. The show starts with gfinale set, and the count goes back to
  // 0.
  press({'7', '7'});
  EXPECT_EQ(gstate, game_state::anim);
  EXPECT_EQ(gfinale, 1);
  EXPECT_EQ(g777, 0);
}

TEST_F(KeysTest, TableKeysHideTheTidyCounterAndOtherScreensKeysDoNot) {
  gtidy.k = 6;
  // gmx 200 is a stale pointer position. After T it reads -1.
  gmx = 200;
  press({'T'});
  EXPECT_EQ(gmx, -1) << "tidying works from the live pointer";
  EXPECT_EQ(gtidy.k, 0) << "a tidy starts by taking the old counter down";
  gtidy.k = 6;
  press({'C'});
  EXPECT_EQ(gtidy.k, 0);
  gtidy.k = 6;
  // Over the preference panel C is not a table key, so the counter keeps its 6.
  gstate = game_state::prefer;
  press({'C'});
  EXPECT_EQ(gtidy.k, 6);
}

TEST_F(KeysTest, TableKeysWorkUnderTheTablesHelpOnly) {
  gstate = game_state::help;
  gstate1 = game_state::jigsaw;
  // Over the table's help C still toggles the swatch, from 0 to 1. Over the box's help, and while
  // straightening, C and Z change nothing, so the swatch stays 1 and piece 1 stays shown.
  press({'C'});
  EXPECT_EQ(gswatch_visible, 1);
  gstate1 = game_state::box;
  press({'C'});
  EXPECT_EQ(gswatch_visible, 1);
  gstate = game_state::unrotate;
  press({'C', 'Z'});
  EXPECT_EQ(gswatch_visible, 1);
  EXPECT_EQ(gpiece[1].visible, 1);
}

TEST_F(KeysTest, ShowAndHideKeys) {
  // 3 × 3: the border is pieces 1-4 and 6-9, the middle piece 5 lies loose in no box.
  gpiece[1].visible = 0;
  // Piece 1 alone is hidden, so E shows the border. A second E then hides it, leaving the middle
  // piece 5 as it was.
  press({'E'});
  for (int k : {1, 2, 3, 4, 6, 7, 8, 9}) EXPECT_EQ(gpiece[k].visible, 1) << "E decides from piece 1";
  press({'E'});
  EXPECT_EQ(gpiece[9].visible, 0);
  EXPECT_EQ(gpiece[5].visible, 1);
  // O hides the loose piece 5, which is in no box and not on the border.
  press({'O'});
  EXPECT_EQ(gorphan_vis, 0);
  EXPECT_EQ(gpiece[5].visible, 0);
  press({'A'});
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(gpiece[k].visible, 1) << k;
  EXPECT_EQ(gorphan_vis, 1);
  // Z hides every piece and turns off the group flag and the box flags, without leaving the table.
  press({'Z'});
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(gpiece[k].visible, 0) << k;
  EXPECT_EQ(gstate, game_state::jigsaw);
  EXPECT_EQ(group_vis, 0);
  EXPECT_EQ(gbox_vis[4], 0);
}

TEST_F(KeysTest, GroupKeyHidesJoinedInteriorPiecesOnly) {
  // Pieces 4 and 5 are joined in group 2, with piece 4 marked as an edge. G hides only the
  // interior piece 5, and a second G shows it again.
  gpiece[5].gp = 2;
  gpiece[4].gp = 2;
  gpiece[4].edge = 1;
  press({'G'});
  EXPECT_EQ(group_vis, 0);
  EXPECT_EQ(gpiece[5].visible, 0);
  EXPECT_EQ(gpiece[4].visible, 1);
  press({'G'});
  EXPECT_EQ(gpiece[5].visible, 1);
}

TEST_F(KeysTest, OrphanKeyLeavesBoxedAndBorderPiecesAlone) {
  // Piece 5 is in box 1, so O turns orphans off without hiding any piece. The others are border
  // pieces.
  gpiece[5].box = 1;
  press({'O'});
  EXPECT_EQ(gorphan_vis, 0);
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(gpiece[k].visible, 1) << k;
  gpiece[5].box = 0;
  // Once piece 5 is in no box, the first O turns orphans back on and the second hides them, now
  // including piece 5.
  press({'O', 'O'});
  EXPECT_EQ(gpiece[5].visible, 0);
  EXPECT_EQ(gpiece[4].visible, 1);
}

TEST_F(KeysTest, DigitKeysShowAndHideABoxButNeverTheCarriedPiece) {
  gbox_vis[2] = 1;
  gpiece[5].box = 2;
  gpiece[6].box = 2;
  // Piece 6 is in box 2 but carried. Hiding box 2 hides piece 5 and leaves the carried piece 6 on
  // show.
  gmov = 6;
  press({'2'});
  EXPECT_EQ(gbox_vis[2], 0);
  EXPECT_EQ(gpiece[5].visible, 0);
  EXPECT_EQ(gpiece[6].visible, 1);
  press({'2'});
  EXPECT_EQ(gpiece[5].visible, 1);
}

TEST_F(KeysTest, MovePutsPieceOneAndItsGroupHomeUpright) {
  // Pieces 1, 2 and 4 form group 3. Piece 1 is moved and turned by 2, and align(1) brings the
  // group along. M must put all three home upright.
  for (int k : {1, 2, 4}) gpiece[k].gp = 3;
  gpiece[1].x = 500;
  gpiece[1].a = 2;
  align(1);
  press({'M'});
  for (int k : {1, 2, 4}) {
    EXPECT_EQ(gpiece[k].x, gpiece[k].x0) << k;
    EXPECT_EQ(gpiece[k].y, gpiece[k].y0) << k;
    EXPECT_EQ(gpiece[k].a, 0) << k;
  }
}

TEST_F(KeysTest, SmallKeys) {
  press({'U'});
  EXPECT_EQ(gstate, game_state::unrotate);
  // gunrotate_state reads 2 because press runs a pass after U.
  EXPECT_EQ(gunrotate_state, 2) << "the show's first pass has run";
  gstate = game_state::jigsaw;
  // Right Control is posted down and up with one pass each. gcontrol follows the key, 1 while it
  // is down and 0 after release.
  kit::PostKey(kit::KEY_RCONTROL, true);
  passes(1);
  EXPECT_EQ(gcontrol, 1);
  kit::PostKey(kit::KEY_RCONTROL, false);
  passes(1);
  EXPECT_EQ(gcontrol, 0) << "held only while down";
  press({kit::KEY_F2});
  EXPECT_EQ(gmessage.rfind("width:800 height:600", 0), 0u) << gmessage;
  const int visible = gpic_visible;
  press({'P'});
  // P toggles gpic_visible only when a picture is loaded. Without gpic_img it stays as it was.
  EXPECT_EQ(gpic_visible, gpic_img ? 1 - visible : visible);
}

TEST_F(KeysTest, JustPushesTheBorderToTheSidesOfAFiveByFiveDeal) {
  load(5, 5);
  // A fixed seed makes the shuffle the same on every run.
  kit::SeedRnd(55);
  shuffle();
  // Sized 26 so that pieces can be indexed from 1 to 25.
  int dealt_x[26], dealt_y[26];
  for (int k = 1; k <= 25; ++k) {
    dealt_x[k] = gpiece[k].x;
    dealt_y[k] = gpiece[k].y;
  }
  press({'J'});
  // A pushed border coordinate, measured from its own side, must be one of these four values: y
  // from the top, 600 − y from the bottom, x from the left and 800 − x from the right.
  const int bands[] = {58, 87, 116, 145};
  const auto in_band = [&](int v) { return std::find(std::begin(bands), std::end(bands), v) != std::end(bands); };
  int moved = 0;
  for (int r = 1; r <= 5; ++r) {
    for (int c = 1; c <= 5; ++c) {
      // num gives the piece at row r, column c. A corner piece is on two sides, so both of its
      // coordinates are checked against the bands.
      const int k = num(r, c);
      const piece_type& p = gpiece[k];
      const bool top = r == 1, bottom = r == 5, left = c == 1, right = c == 5;
      moved += p.x != dealt_x[k] || p.y != dealt_y[k];
      // A side's band sets one coordinate; the other stays as dealt.
      if (!left && !right) {
        EXPECT_EQ(p.x, dealt_x[k]) << k;
      }
      if (!top && !bottom) {
        EXPECT_EQ(p.y, dealt_y[k]) << k;
      }
      EXPECT_TRUE(!top || in_band(p.y)) << k << " y " << p.y;
      EXPECT_TRUE(!bottom || in_band(600 - p.y)) << k << " y " << p.y;
      EXPECT_TRUE(!left || in_band(p.x)) << k << " x " << p.x;
      EXPECT_TRUE(!right || in_band(800 - p.x)) << k << " x " << p.x;
    }
  }
  // A 5 × 5 puzzle has 25 − 9 = 16 border pieces. Each must have moved, and no interior piece may
  // have.
  EXPECT_EQ(moved, 16) << "every border piece went to a side";
}

TEST_F(KeysTest, JustDoesNothingOncePiecesOneAndTwoFit) {
  // Piece 2 sits at its home offset from piece 1, so the two fit. J must then leave pieces 1 and 9
  // where they are.
  gpiece[1].x = 300;
  gpiece[1].y = 300;
  gpiece[2].x = 300 + (gpiece[2].x0 - gpiece[1].x0);
  gpiece[2].y = 300;
  gpiece[9].x = 444;
  press({'J'});
  EXPECT_EQ(gpiece[1].x, 300);
  EXPECT_EQ(gpiece[9].x, 444);
}

// ---------------------------------------------------------------- the README's key table

// A key as the README names it ("A", "=", "Esc", "F1"); 0 for a name it does not know.
int key_named(const std::string& name) {
  // Names longer than one character are matched whole, for example "Esc". Any other name gives 0,
  // which the callers report.
  if (name == "Esc") return kit::KEY_ESCAPE;
  if (name == "F1") return kit::KEY_F1;
  if (name == "F2") return kit::KEY_F2;
  if (name == "=") return kit::KEY_EQUALS;
  // A single letter or digit is its own key, for example "7" gives '7'. The cast keeps
  // std::isalnum's argument in the unsigned char range it requires.
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) return name[0];
  return 0;
}

// The keys of the README's table of the keys on the table: "E, G, O", "1 to 5" and "7, 7, 7" in
// its first column.
std::set<int> readme_table_keys(const std::string& readme) {
  std::set<int> keys;
  std::istringstream lines(readme);
  std::string line;
  // Skips to the table's header line, matched exactly. Without it the loop reaches the end of the
  // text and the set comes back empty, which the test's assert reports.
  while (std::getline(lines, line) && line != "| key | on the table |") {
  }
  std::getline(lines, line);  // |---|---|
  // Rows are read while they start with "| ". The first line after the table ends the reading.
  while (std::getline(lines, line) && line.rfind("| ", 0) == 0) {
    // The first column runs from after "| " to the first " |". For "| E, G, O | …" that is "E, G,
    // O".
    const std::string column = line.substr(2, line.find(" |", 2) - 2);
    std::istringstream names(column);
    std::string name;
    while (std::getline(names, name, ',')) {
      name.erase(0, name.find_first_not_of(' '));
      const size_t to = name.find(" to ");
      const int first = key_named(name.substr(0, to));
      const int last = to == std::string::npos ? first : key_named(name.substr(to + 4));
      EXPECT_TRUE(first != 0 && last != 0) << "the README names a key the test does not know: " << name;
      // "1 to 5" inserts '1' through '5'. "7, 7, 7" inserts '7' once, since the set keeps one
      // copy. The key != 0 test stops an unknown name from adding a range starting at 0.
      for (int key = first; key != 0 && key <= last; ++key) keys.insert(key);
    }
  }
  return keys;
}

// The keys the manual page's KEYS section names, one ".B" or ".BR" line after each ".TP":
// ".B A", ".BR E \", \" G", ".BR 1 \" to \" 5".
std::set<int> manual_page_keys(const std::string& page) {
  std::set<int> keys;
  std::istringstream lines(page);
  std::string line;
  // Skips to the KEYS section. Reading then stops at the next ".SH" or at the end of the text.
  while (std::getline(lines, line) && line != ".SH KEYS") {
  }
  bool term = false;
  while (std::getline(lines, line) && line.rfind(".SH", 0) != 0) {
    if (line == ".TP") {
      term = true;
      continue;
    }
    // Only the line right after a ".TP" names keys. Every other line in the section is description
    // and is skipped.
    if (!term) continue;
    term = false;
    // Drops the macro word (".B" or ".BR"). For a line with no space, find gives npos, and npos +
    // 1 wraps to 0, so the whole line is kept.
    std::string names = line.substr(line.find(' ') + 1);
    // The quoted separators are rewritten to plain ones. `1 " to " 5` becomes `1 ~ 5`, and `E ", "
    // G` becomes `E , G`, which then splits on commas like the README's column.
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"\" to \"", "~"}, {"\", \"", ","}}) {
      for (size_t at = names.find(from); at != std::string::npos; at = names.find(from))
        names.replace(at, from.size(), to);
    }
    std::istringstream parts(names);
    std::string name;
    const auto trimmed = [](std::string text) {
      text.erase(0, text.find_first_not_of(' '));
      // Trims trailing spaces. An all-space text has find_last_not_of give npos, so the erase
      // starts at 0 and leaves it empty.
      text.erase(text.find_last_not_of(' ') + 1);
      return text;
    };
    while (std::getline(parts, name, ',')) {
      const size_t to = name.find('~');
      const int first = key_named(trimmed(name.substr(0, to)));
      // With no '~', the name is a single key. Otherwise the two trimmed ends give a range,
      // inserted the same way as the README's.
      const int last = to == std::string::npos ? first : key_named(trimmed(name.substr(to + 1)));
      EXPECT_TRUE(first != 0 && last != 0) << "the manual page names a key the test does not know: " << name;
      for (int key = first; key != 0 && key <= last; ++key) keys.insert(key);
    }
  }
  return keys;
}

// The README's table of the keys on the table names every key the game answers there, and only
// those, but for the keys it tells of elsewhere; the manual page names the same keys.
TEST(ReadmeKeys, TheReadmesKeyTableIsTheGamesKeysOnTheTable) {
  // An unreadable README leaves the text empty, so the table's key set is empty and the assert
  // below fails with its message.
  std::ifstream file(std::string(KOVRUNE_SOURCE_DIR) + "README.md");
  std::stringstream readme;
  readme << file.rdbuf();
  const std::set<int> listed = readme_table_keys(readme.str());
  ASSERT_FALSE(listed.empty()) << "the README has no table of the keys on the table";

  std::set<int> answered;
  // The keys the game answers on the table are the rows of its key table that act in every state
  // or on the table.
  for (const key_table::key_row& row : key_table::kKeys) {
    if (row.where == key_table::acts_on::every_state || row.where == key_table::acts_on::table) {
      answered.insert(row.key);
    }
  }
  // Told of beside the table: Y answers a question, the arrows turn the library pages, and
  // Control turns a piece with a click.
  const std::set<int> told_elsewhere = {'Y', kit::KEY_LEFT, kit::KEY_RIGHT, kit::KEY_LCONTROL, kit::KEY_RCONTROL};

  // Each key the README lists must be answered on the table.
  for (int key : listed) {
    EXPECT_TRUE(answered.count(key) == 1)
        << "the README names the key numbered " << key << ", which does nothing on the table";
  }
  // Each answered key must be in the README's table or among the keys told of elsewhere.
  for (int key : answered) {
    EXPECT_TRUE(listed.count(key) == 1 || told_elsewhere.count(key) == 1)
        << "the key numbered " << key << " works on the table but the README's table does not name it";
  }
  std::ifstream manual_file(std::string(KOVRUNE_SOURCE_DIR) + "dist/kovrune.6");
  std::stringstream manual;
  manual << manual_file.rdbuf();
  // The manual page must name exactly the README's keys, no more and no fewer.
  EXPECT_EQ(manual_page_keys(manual.str()), listed) << "the manual page's keys are the README's";
}

}  // namespace
