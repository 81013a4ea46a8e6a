// A long run of random clicks, right clicks and keys over a real puzzle, event by event through
// real passes of the main loop; afterwards, and along the way, the board must still be whole.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/deal_commands.h"
#include "app/game_state.h"
#include "kit/kit.h"
#include "kit/kit_test.h"
#include "model/board.h"
#include "model/dealing.h"
#include "shell/end_program.h"
#include "shell/sound.h"
#include "support/play_fixture.h"

namespace {

using namespace game;

// Every key of the table and of every state but J, which moves group members one by one, and a
// few keys that have no command. Esc is left out while the quit pop-up is on show, since it would
// end the game.
const std::vector<int> kKeys = {
    '0', '1', '2', '3', '4', '5', '6', '7', '8', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'K', 'L',
    'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', kit::KEY_EQUALS,
    kit::KEY_ESCAPE, kit::KEY_LEFT, kit::KEY_RIGHT, kit::KEY_UP, kit::KEY_DOWN, kit::KEY_F1,
    kit::KEY_F2, kit::KEY_LCONTROL};

std::string board_fault() {
  std::vector<int> seen(gtot + 1, 0);
  for (int i = 1; i <= gtot; ++i) {
    const int k = gz[i];
    if (k < 1 || k > gtot || seen[k]++) return "the drawing order is not a permutation";
  }
  std::set<int> groups;
  for (int k = 1; k <= gtot; ++k) {
    if (gpiece[k].gp > gp_curr) return "group " + std::to_string(gpiece[k].gp) + " is above gp_curr";
    if (gpiece[k].gp > 0) groups.insert(gpiece[k].gp);
  }
  for (int g : groups) {
    int ref = 0;
    for (int k = 1; k <= gtot; ++k) {
      if (gpiece[k].gp != g) continue;
      if (ref == 0) {
        ref = k;
        continue;
      }
      int dx = gpiece[k].x0 - gpiece[ref].x0;
      int dy = gpiece[k].y0 - gpiece[ref].y0;
      turn_offset(gpiece[ref].a, dx, dy);
      if (gpiece[k].a != gpiece[ref].a) return "group " + std::to_string(g) + " has two turns";
      if (gpiece[k].x != gpiece[ref].x + dx || gpiece[k].y != gpiece[ref].y + dy) {
        return "piece " + std::to_string(k) + " has left its place in group " + std::to_string(g);
      }
    }
  }
  return "";
}

class RandomPlayTest : public fixture::TableTest {
 protected:
  void SetUp() override {
    fixture::TableTest::SetUp();
    gsound = 0;
    // The opening puzzle of the data folder, with its real shapes; D and Q deal others from there.
    gnew = gdata;
    gname = "0000sorla";
    ASSERT_TRUE(load_fixed(gname));
    kit::SeedRnd(20261212);
    reset();
    shuffle();
  }

  // A click anywhere but on the quit pop-up's yes button, which would end the game.
  static void click(int x, int y, int button) {
    if (gpop == "X") x = y = 5;
    click_at(x, y, button);
  }

  // Turns the carried piece like one of its neighbours and finds where it would have to go to
  // lie next to it, give or take a few pixels, so that the run joins and merges groups too.
  static bool near_a_neighbour(int& x, int& y) {
    const int around[4] = {gpiece[gmov].n, gpiece[gmov].e, gpiece[gmov].w, gpiece[gmov].s};
    const int q = around[kit::Rand(0, 3)];
    if (q == 0) return false;
    for (int turns = 0; turns < 3 && gpiece[gmov].a != gpiece[q].a; ++turns) {
      click(gpiece[gmov].x + gmdx, gpiece[gmov].y + gmdy, 2);
    }
    int dx = gpiece[gmov].x0 - gpiece[q].x0;
    int dy = gpiece[gmov].y0 - gpiece[q].y0;
    turn_offset(gpiece[q].a, dx, dy);
    x = gpiece[q].x + dx + gmdx + kit::Rand(-11, 11);
    y = gpiece[q].y + dy + gmdy + kit::Rand(-11, 11);
    return x >= 0 && y >= 0 && x < kit::GraphicsWidth() && y < kit::GraphicsHeight();
  }

  // A spot on a piece, so that picks happen often.
  static void on_a_piece(int& x, int& y) {
    const piece_type& p = gpiece[kit::Rand(1, gtot)];
    const int px = p.x + kit::Rand(-15, 15), py = p.y + kit::Rand(-15, 15);
    if (px < 0 || py < 0 || px >= kit::GraphicsWidth() || py >= kit::GraphicsHeight()) return;
    x = px;
    y = py;
  }
};

TEST_F(RandomPlayTest, BoardStaysWholeThroughALongRandomGame) {
  int joins_seen = 0, checked = 0;
  for (int step = 0; step < 1500; ++step) {
    const int what = kit::Rand(1, 20);
    const int w = kit::GraphicsWidth(), h = kit::GraphicsHeight();
    int x = kit::Rand(0, w - 1), y = kit::Rand(0, h - 1);
    if (what <= 8) {
      if (gstate == "jigsaw" && kit::Rand(0, 2) > 0) {
        int tx = x, ty = y;
        if (gmov == 0) {
          on_a_piece(x, y);
        } else if (near_a_neighbour(tx, ty)) {
          x = tx;
          y = ty;
        }
      }
      const int before = gp_curr;
      click(x, y, 1);
      joins_seen += gp_curr > before;
    } else if (what <= 11) {
      click(x, y, 2);
    } else if (what == 12) {
      kit::PostKey(kit::KEY_LCONTROL, true);
      passes(1);
      click(x, y, 1);
      kit::PostKey(kit::KEY_LCONTROL, false);
      passes(1);
    } else if (what <= 14) {
      kit::PostTick();
      passes(1);
    } else {
      // On the preference screen and the library pages the player soon leaves with Esc, as random
      // clicks seldom do.
      const bool leaves =
          gstate == kStatePrefer || gstate == kStateNew1 || gstate == kStateDelete1 || gstate == kStateLoad1;
      const int key = leaves ? kit::KEY_ESCAPE : kKeys[kit::Rand(0, int(kKeys.size()) - 1)];
      if (key != kit::KEY_ESCAPE || gpop != "X") press({key});
    }
    ASSERT_FALSE(end_requested()) << "step " << step;
    if (gstate == "jigsaw" || gstate == "unrotate") {
      ++checked;
      const std::string fault = board_fault();
      ASSERT_EQ(fault, "") << "step " << step << " in " << gstate;
    }
  }
  // Let any show finish with a click, then look once more.
  for (int i = 0; i < 5 && gstate != "jigsaw"; ++i) click(5, 5, 1);
  EXPECT_EQ(board_fault(), "");
  EXPECT_GT(joins_seen, 10) << "the run should have joined pieces";
  EXPECT_GT(checked, 750) << "the run should have been on the table most of the time";
}

}  // namespace
