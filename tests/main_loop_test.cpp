// The main loop, pass by pass, headless: the opening, clicks, the completion check, the pointer.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/deal_commands.h"
#include "app/main_loop.h"
#include "app/preferences.h"
#include "boxes/box_lists.h"
#include "kit/kit.h"
#include "kit/kit_test.h"
#include "model/board.h"
#include "model/box_contents.h"
#include "model/dealing.h"
#include "play/joining.h"
#include "screens/popups.h"
#include "shell/display_modes.h"
#include "shell/end_program.h"
#include "shell/messages.h"
#include "shell/resources.h"
#include "shows/anim.h"
#include "state/game_state.h"
#include "support/puzzle_fixture.h"

namespace {

// A value that is no game state: one without a routine, which draws nothing.
constexpr auto kNowhere = static_cast<game::game_state>(-1);

class MainLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::reset_board();
    fixture::open_display();
    game::preferences_at_launch();
    game::set_end_for_test(false);
    fixture::load_test_fonts();
    game::gdata = lib.root();  // no help pictures here: the zoom has nothing to show
    // A plain red 10 × 10 pointer, easy to find on the screen.
    game::gpointer = kit::LoadImage(fixture::solid_picture(10, 10, 0xFF0000), 0);
    fixture::PuzzleShape shape;
    shape.piece_w = shape.piece_h = 30;
    shape.origin_x = 300;
    shape.origin_y = 250;
    shape.colour = [](int) { return 0x00FF00u; };
    lib.add_puzzle("0000sorla", shape);
    game::gstate = game::game_state::title;
    game::gstate1 = game::game_state::title;
    game::gstart = 1;
    game::gmouse_visible = 0;
    game::gcontrol = 0;
    game::gmessage.clear();
    game::gstart_message = 0;
    game::gpop = game::popup::none;
    game::ganim_state = 1;
    game::ganim_int = 0;
    kit::FlushEvents();
    kit::SetMilliSecsForTest(1000);  // a still clock: every glide pass makes one step
    kit::SeedRnd(7);
  }
  void TearDown() override {
    kit::SetMilliSecsForTest(-1);
    kit::FlushEvents();
    game::gstate = game::game_state::title;
    game::gmessage.clear();
    game::gdata.clear();
    game::ghelp[0] = nullptr;
    game::ghelp[1] = nullptr;
    game::gwhite = nullptr;
    game::gmx = -1;
    game::gmy = 0;
  }
  // The default puzzle loaded, dealt and on the table after its show, the pointer drawn.
  void on_the_table() {
    game::gname = "0000sorla";
    ASSERT_TRUE(game::load_fixed("0000sorla"));
    for (int k = 1; k <= game::gtot; ++k) game::gpiece[k].visible = 1;
    game::gstart = 0;
    game::gmouse_visible = 1;
    game::gfinale = 1;
    game::gstate = game::game_state::jigsaw;
    game::gwhite = kit::LoadImage(fixture::solid_picture(1, 1, 0xFFFFFF), 0);  // the pointer's probe
  }
  // Puts piece k, upright and loose, with its centre at (x, y).
  static void place(int k, int x, int y) {
    game::gpiece[k].x = x;
    game::gpiece[k].y = y;
    game::gpiece[k].a = 0;
    game::gpiece[k].gp = 0;
  }
  // Moves the pointer to (x, y) as a player would; the next pass reads it.
  static void point_at(int x, int y) {
    kit::PostMouseMove(x, y);
    ASSERT_EQ(kit::WaitEvent(), kit::EVENT_MOUSEMOVE);
  }
  // Passes until the state leaves "anim" (at most limit passes); the number of passes made.
  int run_show(int limit = 400) {
    int n = 0;
    while (game::gstate == game::game_state::anim && n < limit) {
      game::main_pass();
      ++n;
    }
    return n;
  }
  bool pointer_drawn_at(int x, int y) {
    kit::Pixmap s = kit::GrabScreen();
    return (kit::ReadPixel(s, x + 5, y + 5) & 0xFFFFFF) == 0xFF0000;
  }
  fixture::Library lib{fixture::Library::data_links::none};
};

TEST_F(MainLoopTest, FirstPassDealsTheDefaultPuzzleAndStartsTheShow) {
  game::main_pass();
  EXPECT_EQ(game::gname, "0000sorla");
  ASSERT_EQ(game::gtot, 6);
  EXPECT_EQ(game::gstate, game::game_state::anim);
  EXPECT_EQ(game::ganim_state, 1);
  EXPECT_EQ(game::gstart_message, 1);
  int away = 0;
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(game::gpiece[k].visible, 1);
    away += game::gpiece[k].x != game::gpiece[k].x0 || game::gpiece[k].y != game::gpiece[k].y0;
  }
  EXPECT_GT(away, 0) << "the pieces are scattered";
}

TEST_F(MainLoopTest, ShowLeftToRunEndsOnTheFinishedPictureWithThePointer) {
  game::main_pass();
  kit::PostMouseMove(700, 500);
  game::main_pass();
  EXPECT_FALSE(pointer_drawn_at(700, 500));
  game::main_pass();
  EXPECT_FALSE(pointer_drawn_at(700, 500)) << "no pointer during the opening show";
  int passes = run_show();
  EXPECT_GT(passes, 190);
  EXPECT_LT(passes, 210);
  EXPECT_EQ(game::gstate, game::game_state::jigsaw);
  EXPECT_EQ(game::gstart, 0);
  EXPECT_EQ(game::gmouse_visible, 1);
  EXPECT_EQ(game::ganim_int, 0);
  for (int k = 1; k <= game::gtot; ++k) {
    EXPECT_EQ(game::gpiece[k].x, game::gpiece[k].x0);
    EXPECT_EQ(game::gpiece[k].y, game::gpiece[k].y0);
    EXPECT_EQ(game::gpiece[k].gp, 1);
  }
  game::gstate = kNowhere;  // a state that draws nothing and leaves the pointer to the loop
  game::main_pass();
  EXPECT_TRUE(pointer_drawn_at(700, 500));
}

TEST_F(MainLoopTest, ClickDuringTheShowEndsItAtOnceEvenWithAutoHelp) {
  game::gauto_help = 1;
  game::main_pass();
  for (int i = 0; i < 5; ++i) game::main_pass();
  kit::PostMouseButton(1, true);
  game::main_pass();  // the click is read
  game::main_pass();  // and cuts the show short
  EXPECT_EQ(game::gstate, game::game_state::jigsaw);
  EXPECT_EQ(game::ganim_int, 1);
  EXPECT_EQ(game::ganim_state, 4);
  EXPECT_EQ(game::gclick.left, 0);
  for (int k = 1; k <= game::gtot; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(game::gpiece[k].x, game::gpiece[k].x0);
    EXPECT_EQ(game::gpiece[k].y, game::gpiece[k].y0);
    EXPECT_EQ(game::gpiece[k].a, 0);
    EXPECT_EQ(game::gpiece[k].gp, 1);
  }
}

TEST_F(MainLoopTest, OpeningWithAutoHelpEndsInHelpOverTheTable) {
  for (int large : {0, 1}) {
    SCOPED_TRACE(large);
    SetUp();
    game::gauto_help = 1;
    game::gfull_screen = large;
    game::main_pass();
    run_show();
    EXPECT_EQ(game::gstate, game::game_state::help);
    EXPECT_EQ(game::gstate1, game::game_state::jigsaw);
    EXPECT_EQ(game::gmouse_visible, 1);
  }
  game::gfull_screen = 0;
}

TEST_F(MainLoopTest, CompletionShowStartsOncePerDeal) {
  game::gname = "0000sorla";
  game::load_fixed("0000sorla");
  game::gstart = 0;
  game::gstate = game::game_state::box;
  game::gfinale = 0;
  game::solve();  // the player has just finished it
  game::main_pass();
  EXPECT_EQ(game::gstate, game::game_state::anim);
  EXPECT_EQ(game::gfinale, 1);
  run_show();
  EXPECT_EQ(game::gstate, game::game_state::jigsaw);
  game::gstate = game::game_state::box;
  for (int i = 0; i < 5; ++i) game::main_pass();
  EXPECT_EQ(game::gstate, game::game_state::box) << "a finished puzzle does not start its show again";
}

TEST_F(MainLoopTest, ClicksBecomeOneShotFlags) {
  using S = game::game_state;
  struct Case {
    game::game_state state;
    int button;
    int control;
    int left, right;
  } cases[] = {
      {S::jigsaw, 1, 0, 1, 0}, {S::jigsaw, 2, 0, 0, 1}, {S::jigsaw, 1, 1, 0, 1}, {S::box, 2, 0, 0, 1},
      {S::new1, 2, 0, 0, 0},   {S::help, 1, 1, 0, 0},   {S::jigsaw, 3, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(game::state_name(c.state)) + " button " + std::to_string(c.button) + " control " +
                 std::to_string(c.control));
    game::gstate = c.state;
    game::gcontrol = c.control;
    game::gclick = game::click_type{};
    game::gmessage = "hello";
    game::gstart_message = 1;
    kit::PostMouseButton(c.button, true);
    ASSERT_EQ(kit::WaitEvent(), kit::EVENT_MOUSEDOWN);
    game::handle_event();
    EXPECT_EQ(game::gclick.left, c.left);
    EXPECT_EQ(game::gclick.right, c.right);
    EXPECT_EQ(game::gmessage, "");
    EXPECT_EQ(game::gstart_message, 0);
  }
  kit::PostKey(kit::KEY_LCONTROL, false);
  kit::WaitEvent();
  game::handle_event();
  EXPECT_EQ(game::gcontrol, 0);
  game::gclick.right = 0;
}

TEST_F(MainLoopTest, AutoHelpTakesAClickThatNoScreenTook) {
  game::gauto_help = 1;
  game::gstate = game::game_state::box;
  kit::PostMouseMove(123, 234);
  game::main_pass();  // moves the pointer
  game::gclick.left = 1;
  game::main_pass();
  EXPECT_EQ(game::gstate, game::game_state::help);
  EXPECT_EQ(game::gstate1, game::game_state::box);
  EXPECT_EQ(game::gmx, 123);
  EXPECT_EQ(game::gmy, 234);
  EXPECT_EQ(game::gclick.left, 0);
  game::gclick.left = 1;
  game::main_pass();  // a click on the help screen closes it
  EXPECT_EQ(game::gstate, game::game_state::box);
  game::gmx = -1;
  game::gmy = 0;
}

TEST_F(MainLoopTest, EscDuringTheOpeningShowEndsTheProgram) {
  game::main_pass();
  game::main_pass();
  ASSERT_EQ(game::gstate, game::game_state::anim);
  kit::PostKey(kit::KEY_ESCAPE, true);
  game::main_pass();
  EXPECT_TRUE(game::end_requested());
}

TEST_F(MainLoopTest, CompletionShowStartsAgainOnlyAfterANewDeal) {
  on_the_table();
  const struct {
    const char* what;
    int turn_of_piece_1;
    bool shows;
  } cases[] = {{"finished and upright", 0, true}, {"one group, piece 1 turned", 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    game::reload();  // a new deal arms the check
    ASSERT_EQ(game::gfinale, 0);
    game::gstate = game::game_state::jigsaw;
    game::solve();
    for (int k = 1; k <= game::gtot; ++k) game::gpiece[k].a = c.turn_of_piece_1;
    game::main_pass();
    EXPECT_EQ(game::gstate, c.shows ? game::game_state::anim : game::game_state::jigsaw);
    EXPECT_EQ(game::gfinale, c.shows ? 1 : 0);
    if (!c.shows) continue;
    EXPECT_EQ(game::ganim_state, 1) << "the show begins in the next pass";
    int scattered = 0;
    for (int k = 1; k <= game::gtot; ++k) scattered += game::gpiece[k].gp == 0;
    EXPECT_EQ(scattered, game::gtot) << "dealt again before the show";
    run_show();
    EXPECT_EQ(game::gstate, game::game_state::jigsaw);
    for (int i = 0; i < 3; ++i) game::main_pass();
    EXPECT_EQ(game::gstate, game::game_state::jigsaw);
  }
}

TEST_F(MainLoopTest, EndOfAShowAfterTheOpening) {
  const struct {
    const char* name;
    bool message;
  } cases[] = {{"4975red_mixer", true}, {"0000sorla", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    on_the_table();
    game::gname = c.name;
    game::wow();  // a replay of the show
    const int clock = kit::MilliSecs();
    run_show();
    EXPECT_EQ(game::gstate, game::game_state::jigsaw);
    EXPECT_EQ(game::gstart, 0);
    // The sparkling message holds the finished picture for five seconds; the clock is still
    // but for the show's own waits.
    if (c.message) {
      EXPECT_GE(kit::MilliSecs() - clock, 5000);
    } else {
      EXPECT_EQ(kit::MilliSecs() - clock, 0);
    }
  }
}

TEST_F(MainLoopTest, CarriedGroupFollowsThePointerTurnedWithTheCarriedPiece) {
  on_the_table();
  game::gstate = kNowhere;  // the carry update runs in every state
  for (int k = 1; k <= 3; ++k) place(k, 100 * k, 100);
  game::gpiece[1].gp = game::gpiece[2].gp = 5;  // homes 30 pixels apart across
  game::gpiece[1].a = 1;
  game::gmov = 1;
  game::gmdx = 4;
  game::gmdy = -3;
  game::gpic_carrying = 1;
  game::gpic_dx = 5;
  game::gpic_dy = 6;
  kit::PostMouseMove(500, 400);
  game::main_pass();  // the pointer moves after this pass has read it
  game::main_pass();
  EXPECT_EQ(game::gpiece[1].x, 496);
  EXPECT_EQ(game::gpiece[1].y, 403);
  EXPECT_EQ(game::gpiece[2].x, 496) << "a quarter turn puts the right neighbour below";
  EXPECT_EQ(game::gpiece[2].y, 433);
  EXPECT_EQ(game::gpiece[2].a, 1);
  EXPECT_EQ(game::gpiece[3].x, 300) << "a piece of no group stays";
  EXPECT_EQ(game::gpic_x, 495);
  EXPECT_EQ(game::gpic_y, 394);
}

TEST_F(MainLoopTest, CarriedPieceStandsInForThePointerOnTheTableOnly) {
  on_the_table();
  for (int k = 1; k <= game::gtot; ++k) place(k, 60 * k, 500);
  point_at(600, 200);
  const struct {
    game::game_state state;
    int carried;
    bool pointer;
  } cases[] = {{game::game_state::jigsaw, 0, true}, {game::game_state::jigsaw, 2, false}, {kNowhere, 2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(game::state_name(c.state)) + " carrying " + std::to_string(c.carried));
    game::gstate = c.state;
    game::gmov = c.carried;
    game::main_pass();
    EXPECT_EQ(pointer_drawn_at(600, 200), c.pointer);
  }
  game::gmov = 0;
}

// The game works out every frame, but a pass whose frame is the one on screen shows nothing;
// one that differs in a piece's turn or place, the table, the message or the pointer shows it.
TEST_F(MainLoopTest, OnlyAPassThatChangesTheFrameShowsIt) {
  on_the_table();
  for (int k = 1; k <= game::gtot; ++k) place(k, 60 * k, 300);
  point_at(600, 200);
  const struct {
    const char* what;
    std::function<void()> change;
  } cases[] = {{"a piece's turn", [] { game::gpiece[3].a = (game::gpiece[3].a + 1) % 4; }},
               {"a piece's place", [] { game::gpiece[3].x += 1; }},
               {"the table's colour", [] { game::gred ^= 1; }},
               {"the message", [] { game::gmessage = game::gmessage == "one" ? "two" : "one"; }},
               {"the pointer", [this] { point_at(kit::MouseX() + 3, 200); }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    game::main_pass();
    const int shown = kit::FramesShownForTest();
    game::main_pass();
    EXPECT_EQ(kit::FramesShownForTest(), shown) << "a still frame is not shown again";
    c.change();
    game::main_pass();
    EXPECT_EQ(kit::FramesShownForTest(), shown + 1);
  }
  game::gmessage.clear();
}

TEST_F(MainLoopTest, ClickThatLeavesHelpActsOnTheTableUnlessItIsOnTheHelpPicture) {
  const struct {
    const char* what;
    int x, y;
    int picked;
  } cases[] = {{"outside the help picture", 100, 100, 1}, {"on the help picture, on no row", 305, 205, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    on_the_table();
    game::ghelp[0] = kit::LoadImage(fixture::solid_picture(200, 200, 0x0000FF), 0);  // 300..500 × 200..400
    place(1, 100, 100);
    place(2, 305, 205);
    game::gmov = 0;
    point_at(c.x, c.y);
    game::gstate = game::game_state::help;
    game::gstate1 = game::game_state::jigsaw;
    game::gclick.left = 1;
    game::main_pass();
    EXPECT_EQ(game::gstate, game::game_state::jigsaw);
    EXPECT_EQ(game::gclick.left, 0);
    EXPECT_EQ(game::gmov, c.picked);
  }
  game::gmov = 0;
}

// The box screen's help picture is small and the table's fills the screen: a click beside the
// box page goes on to the box screen, whatever the table's page would cover there.
TEST_F(MainLoopTest, ClickThatLeavesHelpIsJudgedByThePageOnShow) {
  on_the_table();
  for (int k = 1; k <= game::gtot; ++k) game::gpiece[k].edge = 0;  // loose pieces of the box screen
  game::ord_init();
  ASSERT_GT(game::gord_pce_n, 0);
  const game::pce_type first = game::gord_pce[1];
  game::ghelp[0] = kit::LoadImage(fixture::solid_picture(800, 600, 0x0000FF), 0);
  game::ghelp[1] = kit::LoadImage(fixture::solid_picture(50, 50, 0x0000FF), 0);  // 375..425 × 275..325
  point_at(first.x, first.y);
  game::gstate = game::game_state::help;
  game::gstate1 = game::game_state::box;
  game::gclick.left = 1;
  game::main_pass();
  EXPECT_EQ(game::gstate, game::game_state::box);
  EXPECT_EQ(game::gpiece[first.n].box, game::gbox) << "the click put the piece under it into the box";
}

// The window's close button asks as Esc does; asked again, or Esc, or yes, it quits. The
// platform's own quit request still ends the game at once.
TEST_F(MainLoopTest, CloseButtonAsksFirst) {
  const struct {
    const char* what;
    std::function<void()> second;  // what follows the first close, posted
    bool ends;
  } cases[] = {
      {"close again", [] { kit::PostWindowClose(); }, true},
      {"Alt+F4 again",
       [] {
         kit::PostKey(kit::KEY_LALT, true);
         kit::PostWindowClose();
         kit::PostKey(kit::KEY_LALT, false);
       },
       true},
      {"Esc", [] { kit::PostKey(kit::KEY_ESCAPE, true); }, true},
      {"any other key", [] { kit::PostKey('C', true); }, false},
      {"a click beside yes",
       [] {
         kit::PostMouseMove(5, 5);
         kit::PostMouseButton(1, true);
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    on_the_table();
    game::set_end_for_test(false);
    game::gpop = game::popup::none;
    game::gstate = game::game_state::new1;
    kit::PostWindowClose();
    game::main_pass();
    EXPECT_FALSE(game::end_requested());
    EXPECT_EQ(game::gpop, game::popup::X);
    EXPECT_EQ(game::gstate, game::game_state::new1) << "the question comes over the screen on show";
    c.second();
    for (int i = 0; i < 3; ++i) game::main_pass();
    EXPECT_EQ(game::end_requested(), c.ends);
    if (!c.ends) {
      EXPECT_EQ(game::gpop, game::popup::none);
    }
  }
}

// The sparkling message after the special puzzle's show: a key or a click cuts it short, and
// what was pressed while it was on show is not acted on afterwards.
TEST_F(MainLoopTest, SparklingMessageIsCutShortAndLeavesNoPressesBehind) {
  const struct {
    const char* what;
    std::function<void()> press;
  } cases[] = {
      {"two Esc",
       [] {
         for (int i = 0; i < 2; ++i) {
           kit::PostKey(kit::KEY_ESCAPE, true);
           kit::PostKey(kit::KEY_ESCAPE, false);
         }
       }},
      {"a click and a key",
       [] {
         kit::PostMouseButton(1, true);
         kit::PostKey('N', true);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    on_the_table();
    game::set_end_for_test(false);
    game::gpop = game::popup::none;
    game::gname = "4975red_mixer";
    game::wow();        // a replay of the show
    game::main_pass();  // its set-up
    kit::PostMouseButton(1, true);
    game::main_pass();  // the click that cuts the show short is read
    c.press();          // pressed while the message is on show
    const int clock = kit::MilliSecs();
    game::main_pass();  // the show ends: the message
    EXPECT_LT(kit::MilliSecs() - clock, 5000) << "cut short";
    EXPECT_EQ(game::gstate, game::game_state::jigsaw);
    for (int i = 0; i < 3; ++i) game::main_pass();
    EXPECT_FALSE(game::end_requested());
    EXPECT_EQ(game::gpop, game::popup::none);
    EXPECT_EQ(game::gstate, game::game_state::jigsaw);
  }
}

TEST_F(MainLoopTest, AutoHelpOpensOnAnEmptyPartOfTheTable) {
  on_the_table();
  game::gauto_help = 1;
  place(1, 100, 100);
  point_at(700, 500);
  kit::PostMouseButton(1, true);
  game::main_pass();  // the click is read
  game::main_pass();  // the table leaves it: help opens where the pointer is
  EXPECT_EQ(game::gstate, game::game_state::help);
  EXPECT_EQ(game::gstate1, game::game_state::jigsaw);
  EXPECT_EQ(game::gmx, 700);
  EXPECT_EQ(game::gmy, 500);
  EXPECT_EQ(game::gmov, 0);
}

TEST_F(MainLoopTest, PopUpTakesTheClickInTheSamePass) {
  on_the_table();
  place(1, 100, 100);
  point_at(100, 100);  // on a piece, away from the pop-up's yes area
  game::gpop = game::popup::R;
  kit::PostMouseButton(1, true);
  game::main_pass();
  EXPECT_EQ(game::gpop, game::popup::none);
  EXPECT_EQ(game::gclick.left, 0);
  game::main_pass();
  EXPECT_EQ(game::gmov, 0) << "the table never saw the click";
}

TEST_F(MainLoopTest, KeyClearsTheMessageAndTheStartHint) {
  game::gstate = kNowhere;
  game::gmessage = "hello";
  game::gstart_message = 1;
  kit::PostKey('G', true);
  game::main_pass();
  EXPECT_EQ(game::gmessage, "");
  EXPECT_EQ(game::gstart_message, 0);
  kit::PostKey(kit::KEY_LCONTROL, true);
  game::main_pass();
  EXPECT_EQ(game::gcontrol, 1);
  kit::PostKey(kit::KEY_RCONTROL, false);
  game::main_pass();
  EXPECT_EQ(game::gcontrol, 0);
}

TEST_F(MainLoopTest, QuitRequestEndsTheProgram) {
  game::gstate = game::game_state::box;
  kit::PostQuit();
  game::main_pass();
  EXPECT_TRUE(game::end_requested());
}

TEST_F(MainLoopTest, UnknownStateDrawsNothingAndTheLoopGoesOn) {
  game::gstate = kNowhere;
  game::gmessage = "still here";
  kit::PostKey(kit::KEY_F2, true);
  game::main_pass();
  EXPECT_EQ(game::gstate, kNowhere);
  EXPECT_NE(game::gmessage, "still here") << "the key was handled";
  game::gmessage.clear();
}

// ---------------------------------------------------------------- sleeping while nothing moves

// The loop with the game's 50 ticks a second on the test's still clock: a wait for a tick moves
// the clock on to it, and a wait for input alone returns nothing at once: the loop has gone to
// sleep, and in the game nothing but input would wake it.
class LoopSleepTest : public MainLoopTest {
 protected:
  void SetUp() override {
    MainLoopTest::SetUp();
    timer_ = kit::CreateTimer(50);
  }
  void TearDown() override {
    timer_.reset();
    MainLoopTest::TearDown();
  }
  struct Run {
    int ended = -1;  // milliseconds until the effect was over
    int slept = -1;  // until the loop went to sleep; -1 when it never did
  };
  // Passes as the game makes them, from now until the loop sleeps or a minute has passed.
  static Run run(const std::function<bool()>& under_way) {
    Run r;
    const int start = kit::MilliSecs();
    if (!under_way()) r.ended = 0;
    while (kit::MilliSecs() - start < 60000) {
      game::main_pass();
      if (r.ended < 0 && !under_way()) r.ended = kit::MilliSecs() - start;
      if (kit::EventID() == kit::EVENT_NONE) {
        r.slept = kit::MilliSecs() - start;
        EXPECT_FALSE(under_way()) << "asleep while it went on";
        break;
      }
    }
    return r;
  }
  // A long stretch with the loop asleep makes no pass: a pass run after it still finds nothing
  // to wake for (a wait for a tick would take one at once, the timer being far behind).
  static bool sleeps_through(int ms) {
    kit::Delay(ms);
    const int shown = kit::FramesShownForTest();
    game::main_pass();
    return kit::EventID() == kit::EVENT_NONE && kit::FramesShownForTest() == shown;
  }
  // Piece 1 picked up with a click at its centre, the pieces lying apart.
  void pick_up_piece_1() {
    for (int k = 1; k <= game::gtot; ++k) place(k, 60 * k, 300);
    point_at(60, 300);
    kit::PostMouseButton(1, true);
    game::main_pass();
    game::main_pass();
    ASSERT_EQ(game::gmov, 1);
  }
  kit::Timer timer_;
};

TEST_F(LoopSleepTest, StillTableSleepsUntilInputAndTheInputIsHandledAtOnce) {
  on_the_table();
  for (int k = 1; k <= game::gtot; ++k) game::gpiece[k].a = 1;
  const Run r = run([] { return false; });
  EXPECT_GE(r.slept, 0) << "never slept";
  EXPECT_LE(r.slept, 40) << "a tick or two to settle at most";
  EXPECT_TRUE(sleeps_through(60000));
  EXPECT_TRUE(sleeps_through(600000));
  kit::PostKey('U', true);  // after ten minutes asleep
  game::main_pass();
  EXPECT_EQ(kit::EventID(), kit::EVENT_KEYDOWN);
  EXPECT_EQ(game::gstate, game::game_state::unrotate) << "the key was handled in the pass it woke";
  game::main_pass();
  EXPECT_EQ(kit::EventID(), kit::EVENT_TIMERTICK) << "the straightening has the ticks again";
}

// Each thing that changes with time keeps the ticks coming, at their pace, until it is over, and
// then lets the loop sleep with its last frame on the screen.
TEST_F(LoopSleepTest, WhatMovesWithTimeKeepsTheLoopAwakeUntilItEnds) {
  const struct Case {
    const char* what;
    std::function<void()> start;
    std::function<bool()> under_way;
    int at_least_ms, at_most_ms;  // how long it lasts
  } cases[] = {
      {"the opening show", [] {}, [] { return game::gstate != game::game_state::jigsaw; }, 3900, 4200},
      {"the completion show",
       [this] {
         on_the_table();
         game::gfinale = 0;
         game::solve();  // the player has just finished it
       },
       [] { return game::gfinale == 0 || game::gstate == game::game_state::anim; }, 3900, 4200},
      {"the sparkling message after a show",
       [this] {
         on_the_table();
         game::gname = "4975red_mixer";
         game::wow();
       },
       [] { return game::gstate == game::game_state::anim; }, 24000, 24400},
      {"the straightening",
       [this] {
         on_the_table();
         for (int k = 1; k <= 3; ++k) game::gpiece[k].a = 2;  // the last passes turn nothing
         kit::PostKey('U', true);
         game::main_pass();
       },
       [] { return game::gstate != game::game_state::jigsaw; }, 60, 120},
      {"a message",
       [this] {
         on_the_table();
         kit::PostKey('X', true);
       },
       [] { return game::gmessage.empty(); }, 0, 20},
      {"help opened by a click that nothing took",
       [this] {
         on_the_table();
         game::gauto_help = 1;
         game::ghelp[0] = kit::LoadImage(fixture::solid_picture(200, 200, 0x0000FF), 0);
         point_at(700, 500);
         kit::PostMouseButton(1, true);
       },
       [] { return game::gstate != game::game_state::help; }, 20, 40},
      {"a carried piece following the pointer",
       [this] {
         on_the_table();
         pick_up_piece_1();
         kit::PostMouseMove(600, 450);
       },
       [] { return game::gpiece[1].x != 600 - game::gmdx || game::gpiece[1].y != 450 - game::gmdy; }, 20, 40},
      {"the preview picture dragged",
       [this] {
         on_the_table();
         game::gpic_img = kit::LoadImage(fixture::solid_picture(80, 60, 0xFFFF00), 0);
         game::gpic_visible = 1;
         game::gpic_carrying = 1;
         kit::PostMouseMove(650, 420);
       },
       [] { return game::gpic_x != 650 - game::gpic_dx || game::gpic_y != 420 - game::gpic_dy; }, 20, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    c.start();
    const int shown = kit::FramesShownForTest();
    const Run r = run(c.under_way);
    ASSERT_GE(r.slept, 0) << "never slept";
    EXPECT_GE(r.ended, c.at_least_ms);
    EXPECT_LE(r.ended, c.at_most_ms);
    EXPECT_LE(r.slept - r.ended, 60) << "a tick or two after it ended";
    EXPECT_GT(kit::FramesShownForTest(), shown) << "what it changed was shown before the loop slept";
    EXPECT_TRUE(sleeps_through(60000)) << "nothing was left to draw";
    game::gauto_help = 0;
    game::gpic_carrying = game::gpic_visible = 0;
    game::gpic_img = nullptr;
    game::gmov = 0;
    game::gmessage.clear();
    TearDown();
  }
}

}  // namespace
