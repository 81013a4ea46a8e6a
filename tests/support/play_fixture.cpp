/*
 * Runs table tests against the game's global state. SetUp puts the game at launch state on the
 * jigsaw table, with gdata pointing at lib_'s root. load writes a puzzle into lib_, loads it and
 * sets every piece to the home load_fixed gave it. The play helpers post events through kit and
 * then run main_pass a fixed number of times. The helpers read and write game globals directly
 * (gpiece, gp_curr, g_mx, g_my), so a test must call load before it places or groups pieces. SetUp
 * empties the played-sound queue, so clicks counts only sounds the test itself caused.
 */
#include "support/play_fixture.h"

#include <string>

#include "app/deal_commands.h"
#include "app/main_loop.h"
#include "app/startup.h"
#include "kit/kit.h"
#include "kit/kit_test.h"
#include "model/board.h"
#include "shell/end_program.h"
#include "shell/resources.h"
#include "state/game_state.h"
#include "support/table_data.h"

namespace fixture {

using namespace game;

void TableTest::SetUp() {
  game::launch_states();
  open_display();
  set_end_for_test(false);
  gdata = lib_.root();  // the build's pictures, fonts and sounds, and the test's own puzzles
  gwhite = kit::LoadImage(kit::CreatePixmap(1, 1, 0xFFFFFFFFu), 0);
  // The table after its opening show.
  gstate = game_state::jigsaw;
  gstart = 0;
  gmouse_visible = 1;
  gswatch_visible = 0;
  kit::FlushEvents();
  kit::TakePlayedSounds();
}

void TableTest::TearDown() {
  kit::FlushEvents();
  set_end_for_test(true);
}

void TableTest::load(int rows, int cols, std::function<kit::Pixmap(int)> picture) {
  PuzzleShape shape;
  shape.rows = rows;
  shape.cols = cols;
  shape.piece_w = 40;
  shape.piece_h = 40;
  shape.picture = picture;
  load(shape);
}

void TableTest::load(const PuzzleShape& shape) {
  lib_.add_puzzle("t", shape);
  gname = "t";
  // ASSERT_TRUE returns only from this helper when loading fails, so the test goes on with
  // whatever board is left.
  ASSERT_TRUE(load_fixed("t"));
  // Pieces are numbered from 1 to gtot, and x0, y0 are the homes the puzzle file gave.
  for (int k = 1; k <= gtot; ++k) place(k, gpiece[k].x0, gpiece[k].y0);
}

void TableTest::place(int k, int x, int y, int a) {
  gpiece[k].x = x;
  gpiece[k].y = y;
  gpiece[k].a = a;
}

void TableTest::group(const std::vector<int>& members, int g) {
  for (int k : members) gpiece[k].gp = g;
  // gp_curr is only raised here, never lowered, so it stays at least as high as any group number a
  // test has passed in.
  if (gp_curr < g) gp_curr = g;
  align(members.front());
}

void TableTest::point(int x, int y) {
  g_mx = x;
  g_my = y;
}

int TableTest::clicks() {
  int n = 0;
  // Each "click.wav" adds one, since the bool converts to 0 or 1.
  for (const std::string& s : kit::TakePlayedSounds()) n += s == "click.wav";
  return n;
}

void TableTest::passes(int n) {
  for (int i = 0; i < n; ++i) main_pass();
}

void TableTest::move_to(int x, int y) {
  kit::PostMouseMove(x, y);
  passes(2);
}

void TableTest::press_button(int button) {
  kit::PostMouseButton(button, true);
  kit::PostMouseButton(button, false);
  // The press and the release each take one pass, and the third pass acts on what the release left
  // pending.
  passes(3);
}

void TableTest::click_at(int x, int y, int button) {
  move_to(x, y);
  press_button(button);
}

void TableTest::press(const std::vector<int>& keys) {
  for (int key : keys) {
    kit::PostKey(key, true);
    kit::PostKey(key, false);
    passes(2);
  }
}

}  // namespace fixture
