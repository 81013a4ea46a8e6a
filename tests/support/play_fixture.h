// A table to play on in tests: a small puzzle of square pieces laid out at home, helpers that
// arrange the board directly, and helpers that play through real passes of the main loop, one
// event at a time, as the player would.
//
//   class MyTest : public fixture::TableTest {};
//   TEST_F(MyTest, DropJoins) {
//     load(1, 2);                 // pieces 1 and 2 at home, (100, 100) and (140, 100)
//     place(2, 300, 300);
//     click_at(300, 300);         // picks piece 2 up
//     click_at(141, 100);         // puts it down beside piece 1
//     EXPECT_NE(game::gpiece[2].gp, 0);
//   }
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "kit/kit.h"
#include "support/puzzle_fixture.h"

namespace fixture {

class TableTest : public testing::Test {
 protected:
  // The board at its launch state, the display open, the preferences at their defaults, the game
  // on the table after its opening show with no pop-up, and a one-pixel white probe.
  void SetUp() override;
  void TearDown() override;

  // Loads the puzzle "t" of rows × cols square 40-pixel pieces, homes 40 pixels apart from
  // (100, 100), and lays every piece at home, loose and upright. picture, when given, draws
  // piece k instead of a plain square.
  void load(int rows, int cols, std::function<kit::Pixmap(int)> picture = {});
  // The same for a puzzle of any shape.
  void load(const PuzzleShape& shape);
  static void place(int k, int x, int y, int a = 0);
  // Puts the pieces into group g, laid out around the first of them.
  static void group(const std::vector<int>& members, int g);
  // The pointer as the main loop last read it.
  static void point(int x, int y);
  // Join clicks played since the last call.
  static int clicks();

  // Through the main loop: each posted event is handled by one pass, and a further pass acts on
  // what it left pending.
  static void passes(int n);
  static void move_to(int x, int y);
  // Button 1 left, 2 right, pressed and released where the pointer is.
  static void press_button(int button);
  static void click_at(int x, int y, int button = 1);
  // Each key pressed and released in turn.
  static void press(const std::vector<int>& keys);

  Library lib_;
};

}  // namespace fixture
