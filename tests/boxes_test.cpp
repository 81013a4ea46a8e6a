// The boxes: the box screen's loose-piece list and strip, moving pieces between them, the keys
// of the box screen and the table's keys that reach it, tidying and colour matching. Played
// through real passes of the main loop on small puzzles of plain rectangular pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "boxes/box_lists.h"
#include "boxes/box_screen.h"
#include "boxes/tidy.h"
#include "kit/kit.h"
#include "model/board.h"
#include "model/box_contents.h"
#include "screens/popups.h"
#include "shell/resources.h"
#include "shell/table_drawing.h"
#include "state/game_state.h"
#include "support/play_fixture.h"

namespace {

using namespace game;
using Place = std::pair<int, int>;

class BoxesTest : public fixture::TableTest {
 protected:
  void SetUp() override {
    fixture::TableTest::SetUp();
    fixture::load_test_fonts();
    gjigsaw_img = load_data_image("images/jigsaw.png", 0);
  }

  // rows × cols pieces of w × h, all at home, loose and on show.
  void load_sized(int rows, int cols, int w, int h = 40) {
    fixture::PuzzleShape shape;
    shape.rows = rows;
    shape.cols = cols;
    shape.piece_w = w;
    shape.piece_h = h;
    load(shape);
  }

  // The pieces not on the border, in order of number.
  static std::vector<int> interior() {
    std::vector<int> out;
    for (int k = 1; k <= gtot; ++k) {
      if (gpiece[k].edge == 0) out.push_back(k);
    }
    return out;
  }

  static std::vector<int> box_pieces(int b) {
    std::vector<int> out;
    for (int i = 1; i <= gbox_pce_n[b]; ++i) out.push_back(gbox_pce[b][i].n);
    return out;
  }

  // The pieces of the loose-piece list, holes left out, in entry order.
  static std::vector<int> listed() {
    std::vector<int> out;
    for (int j = 1; j <= gord_pce_n; ++j) {
      if (gord_pce[j].n > 0) out.push_back(gord_pce[j].n);
    }
    return out;
  }

  static int entry_of(int k) {
    for (int j = 1; j <= gord_pce_n; ++j) {
      if (gord_pce[j].n == k) return j;
    }
    return 0;
  }

  static Place at(const pce_type& p) { return {p.x, p.y}; }
  static Place where(int k) { return {gpiece[k].x, gpiece[k].y}; }

  // Clicks piece k where the box screen shows it, in the list or in the current box's strip.
  void click_piece(int k) {
    for (int i = 1; i <= gbox_pce_n[gbox]; ++i) {
      if (gbox_pce[gbox][i].n == k) return click_at(gbox_pce[gbox][i].x, gbox_pce[gbox][i].y);
    }
    const int j = entry_of(k);
    ASSERT_NE(j, 0) << "piece " << k << " is on the box screen";
    click_at(gord_pce[j].x, gord_pce[j].y);
  }
};

// ---------------------------------------------------------------- the loose-piece list

TEST_F(BoxesTest, ListLaysOutRowsFromTheTopLeftAndPilesWhatDoesNotFit) {
  // 10 × 10 interior pieces 100 wide: 8 to a row 102 apart, 9 rows 58 apart, 28 on the pile.
  load_sized(12, 12, 100);
  press({'B'});
  ASSERT_EQ(gstate, game_state::box);
  ASSERT_EQ(gord_pce_n, 100);
  for (int j = 1; j <= 100; ++j) {
    const Place want = j <= 72 ? Place{29 + 102 * ((j - 1) % 8), 106 + 58 * ((j - 1) / 8)} : Place{771, 571};
    EXPECT_EQ(at(gord_pce[j]), want) << "entry " << j;
  }
  EXPECT_EQ(gord_k, 28);
  std::vector<int> all = listed();
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, interior()) << "every loose interior piece once";

  // The pile's count is drawn over it until the first click that moves a piece.
  box_display();
  const kit::Pixmap with_count = kit::GrabScreen();
  gord_k = 0;
  box_display();
  const kit::Pixmap without = kit::GrabScreen();
  int differ = 0;
  for (int y = 556; y < 586; ++y)
    for (int x = 750; x < 792; ++x) differ += kit::ReadPixel(with_count, x, y) != kit::ReadPixel(without, x, y);
  EXPECT_GT(differ, 20) << "the count 28 drawn at (771, 571)";
  gord_k = 28;
  click_at(400, 40);  // the empty strip: nothing moves
  EXPECT_EQ(gord_k, 28);
  click_piece(gord_pce[3].n);
  EXPECT_EQ(gord_k, 0);
  EXPECT_EQ(at(gord_pce[100]), (Place{771, 571})) << "the pile itself stays";

  // The large mode lays the same pieces 10 to a row in 11 rows: no pile.
  press({'F'});
  ASSERT_EQ(kit::GraphicsWidth(), 1024);
  EXPECT_EQ(gord_k, 0);
  EXPECT_EQ(at(gord_pce[11]), (Place{29, 164}));
  EXPECT_EQ(at(gord_pce[99]), (Place{845, 628}));
  press({'F'});
}

TEST_F(BoxesTest, APieceIntoABoxLeavesAHoleThatTheNextPieceOutFills) {
  load_sized(5, 5, 40);  // 9 interior pieces, one row of the list
  press({'B'});
  const int a = gord_pce[2].n, b = gord_pce[5].n;
  const Place hole_a = at(gord_pce[2]);
  click_piece(a);
  click_piece(b);
  EXPECT_EQ(box_pieces(1), (std::vector<int>{a, b}));
  EXPECT_EQ(gord_pce[2].n, 0);
  EXPECT_EQ(at(gord_pce[2]), hole_a) << "a hole keeps its place";
  EXPECT_EQ(gpiece[a].box, 1);
  EXPECT_EQ(gpiece[a].visible, 1);
  EXPECT_EQ(gord_pce_n, 9);

  click_piece(b);  // out of the box: into the first hole, entry 2
  EXPECT_EQ(gord_pce[2].n, b);
  EXPECT_EQ(at(gord_pce[2]), hole_a);
  EXPECT_EQ(gpiece[b].box, 0);
  EXPECT_EQ(gpiece[b].visible, 0) << "a piece taken out is hidden on the table";
  EXPECT_EQ(box_pieces(1), (std::vector<int>{a}));
  click_piece(a);  // into the hole at entry 5
  EXPECT_EQ(gord_pce[5].n, a);
  EXPECT_EQ(gbox_pce_n[1], 0);
}

TEST_F(BoxesTest, TakingOutWithoutAHoleAppendsAndLaysTheListOutAgain) {
  // 100 pieces 100 wide: 72 in rows and 28 on the pile, as above.
  load_sized(12, 12, 100);
  press({'B'});
  const int first = gord_pce[1].n;
  click_piece(first);
  press({'B'});  // dealt out again: no holes
  ASSERT_EQ(gord_pce_n, 99);
  const int piled = gord_pce[99].n;
  ASSERT_EQ(at(gord_pce[99]), (Place{771, 571}));
  click_piece(first);
  EXPECT_EQ(gord_pce_n, 100);
  EXPECT_EQ(gord_pce[100].n, first) << "appended";
  EXPECT_EQ(gbox_pce_n[1], 0);
  for (int j = 1; j <= 72; ++j) EXPECT_EQ(at(gord_pce[j]), (Place{29 + 102 * ((j - 1) % 8), 106 + 58 * ((j - 1) / 8)}));
  // What does not fit stays on the pile in the corner, the piece taken out on top, where a click
  // reaches it.
  for (int j = 73; j <= 100; ++j) EXPECT_EQ(at(gord_pce[j]), (Place{771, 571})) << "entry " << j;
  EXPECT_EQ(gord_pce[99].n, piled);
  click_at(771, 571);
  EXPECT_EQ(box_pieces(1), std::vector<int>{first}) << "the piece on top of the pile";
}

// ---------------------------------------------------------------- the strip and the label

TEST_F(BoxesTest, StripPacksPiecesThatFitAndSpreadsThoseThatDoNot) {
  load_sized(5, 5, 100);  // 9 interior pieces
  press({'B'});
  const std::vector<int> pieces = listed();
  for (int i = 0; i < 3; ++i) click_piece(pieces[i]);
  passes(1);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(at(gbox_pce[1][i]), (Place{105 + 102 * (i - 1), 40})) << "packed";
  // Drawn in the strip's window only: the first piece reaches left of it and is cut there.
  const kit::Pixmap s = kit::GrabScreen();
  const uint32_t colour = fixture::default_colour(pieces[0]) | 0xFF000000u;
  EXPECT_EQ(kit::ReadPixel(s, 80, 40), colour);
  EXPECT_NE(kit::ReadPixel(s, 60, 40), colour);

  // Eight pieces of 102 need 816 pixels, more than the strip's 712: (800 - 111) / 8 = 86 apart.
  for (int i = 3; i < 8; ++i) click_piece(pieces[i]);
  passes(1);
  ASSERT_EQ(gbox_pce_n[1], 8);
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(at(gbox_pce[1][i]), (Place{105 + 86 * (i - 1), 40})) << "spread";
}

// On a crowded strip the pieces overlap; a click or a right click takes the piece drawn on top,
// the later of two, as on the list below.
TEST_F(BoxesTest, OnACrowdedStripTheClickTakesThePieceDrawnOnTop) {
  load_sized(12, 12, 100);
  press({'B'});
  const std::vector<int> pieces = listed();
  for (int i = 0; i < 20; ++i) click_piece(pieces[i]);
  passes(1);
  ASSERT_EQ(gbox_pce_n[1], 20);
  // Twenty pieces of 100 are spread (800 - 111) / 20 = 34 apart: slots 4 and 5 overlap here.
  const int x = gbox_pce[1][5].x - 20;
  ASSERT_EQ(x, gbox_pce[1][4].x + 14);
  click_at(x, 40, 2);
  EXPECT_EQ(gpiece[pieces[4]].a, 1) << "the right click turns the piece on top";
  EXPECT_EQ(gpiece[pieces[3]].a, 0);
  click_at(x, 40);
  EXPECT_EQ(gpiece[pieces[4]].box, 0) << "the click takes the piece on top out";
  EXPECT_EQ(gpiece[pieces[3]].box, 1);
}

TEST_F(BoxesTest, LabelShowsTheBoxInItsColourAndItAndTheArrowsWrap) {
  load(4, 4);
  press({'B'});
  struct Case {
    int from;
    int key;  // 0: a click on the label
    int to;
  };
  const Case cases[] = {{5, 0, 1},
                        {4, 0, 5},
                        {1, kit::KEY_LEFT, 5},
                        {1, kit::KEY_DOWN, 5},
                        {5, kit::KEY_RIGHT, 1},
                        {5, kit::KEY_UP, 1},
                        {3, kit::KEY_UP, 4},
                        {3, '2', 2}};
  for (const Case& c : cases) {
    gbox = c.from;
    if (c.key == 0) {
      click_at(60, 30);
    } else {
      press({c.key});
    }
    EXPECT_EQ(gbox, c.to) << "from " << c.from << " by " << c.key;
  }
  const uint32_t colours[6] = {0, 0x000080, 0x008000, 0x800000, 0x008080, 0x808000};
  for (int b = 1; b <= 5; ++b) {
    gbox = b;
    box_display();
    const kit::Pixmap s = kit::GrabScreen();
    EXPECT_EQ(kit::ReadPixel(s, 5, 20) & 0xFFFFFF, colours[b]) << "box " << b;
    EXPECT_EQ(kit::ReadPixel(s, 3, 5) & 0xFFFFFF, 0u) << "black rim";
  }
}

TEST_F(BoxesTest, AJoinedPieceLeavesItsBoxsStripOnlyWhenThatBoxIsShownAndKeepsItsBox) {
  load(5, 5);
  gpiece[7].box = 3;
  gpiece[13].box = 3;
  boxes_init();
  group({7, 8}, 1);
  press({'B'});
  EXPECT_EQ(box_pieces(3), (std::vector<int>{7, 13})) << "box 1 is the one shown";
  EXPECT_EQ(entry_of(7), 0) << "a joined piece is never on the box screen's list";
  press({'3'});
  EXPECT_EQ(box_pieces(3), (std::vector<int>{13}));
  EXPECT_EQ(gpiece[7].box, 3);
  press({'0'});  // empties box 3: joined or not, its pieces are in no box
  EXPECT_EQ(gpiece[7].box, 0);
  EXPECT_EQ(gpiece[13].box, 0);
  EXPECT_EQ(gbox_pce_n[3], 0);
  EXPECT_NE(entry_of(13), 0) << "back in the list";
  EXPECT_EQ(entry_of(7), 0);
}

TEST_F(BoxesTest, RightClicksTurnAPieceInTheStripOrTheList) {
  load(5, 5);
  press({'B'});
  const int k = gord_pce[1].n, other = gord_pce[4].n;
  click_piece(k);
  passes(1);
  for (int turn = 1; turn <= 4; ++turn) {
    click_at(gbox_pce[1][1].x, gbox_pce[1][1].y, 2);
    EXPECT_EQ(gpiece[k].a, turn % 4);
  }
  click_at(gord_pce[entry_of(other)].x, gord_pce[entry_of(other)].y, 2);
  EXPECT_EQ(gpiece[other].a, 1);
  click_at(400, 500, 2);  // nothing there
  EXPECT_EQ(gclick.right, 0);
}

// ---------------------------------------------------------------- leaving and the other clicks

TEST_F(BoxesTest, LeavingByButtonOrJShowsTheBoxAndZShowsNothing) {
  load(5, 5);
  struct Case {
    std::vector<int> keys;
    bool button;
    int shown;
  };
  const Case cases[] = {{{'J'}, false, 1}, {{}, true, 1}, {{'Z'}, false, 0}, {{kit::KEY_ESCAPE}, false, 1}};
  for (const Case& c : cases) {
    gpop = popup::none;
    press({'Z', 'B'});
    const int k = gord_pce[1].n;
    click_piece(k);
    gpiece[k].visible = 0;
    if (c.button) click_at(gjx + 5, gjy + 5);
    press(c.keys);
    EXPECT_EQ(gstate, game_state::jigsaw);
    EXPECT_EQ(gpiece[k].visible, c.shown);
    EXPECT_EQ(gbox_vis[1], c.shown);
    EXPECT_EQ(gpiece[gord_pce[2].n].visible, 0) << "a piece in no box stays hidden";
    gbox = 1;
    clear_box();
  }
}

TEST_F(BoxesTest, PreviewPictureTakesItsClickBeforeThePieces) {
  load(5, 5);
  press({'B', 'P'});
  ASSERT_EQ(gpic_visible, 1);
  gpic_x = gord_pce[1].x - 10;
  gpic_y = gord_pce[1].y - 10;
  click_at(gord_pce[1].x, gord_pce[1].y);
  EXPECT_EQ(gpic_carrying, 1);
  EXPECT_EQ(gbox_pce_n[1], 0) << "the piece under the picture stayed";
}

TEST_F(BoxesTest, AClickThatLeavesHelpOverTheBoxScreenMovesAPiece) {
  load(5, 5);
  press({'B'});
  const int k = gord_pce[1].n;
  gstate = game_state::help;
  gstate1 = game_state::box;
  ghelp[0] = nullptr;
  click_at(gord_pce[1].x, gord_pce[1].y);  // (29, 106), left of the help picture
  EXPECT_EQ(gstate, game_state::box);
  EXPECT_EQ(box_pieces(1), (std::vector<int>{k}));
}

TEST_F(BoxesTest, BoxKeysWorkOnTheBoxScreenAndItsHelp) {
  load(5, 5);
  press({'B'});
  click_piece(gord_pce[1].n);
  press({'I'});
  EXPECT_EQ(gstate, game_state::prefer);
  gstate = game_state::box;
  press({'H', '4'});
  EXPECT_EQ(gstate, game_state::help);
  EXPECT_EQ(gbox, 4);
  EXPECT_EQ(kit::ReadPixel(kit::GrabScreen(), 5, 20) & 0xFFFFFF, 0x008080u) << "box 4's label behind help";
  press({'B'});
  EXPECT_EQ(gord_pce_n, 8) << "dealt out again without the boxed piece's hole";
  EXPECT_EQ(gstate, game_state::help);
  press({'1', '0'});
  EXPECT_EQ(gbox_pce_n[1], 0);
  EXPECT_EQ(gord_pce_n, 9);
}

// Random clicks and keys on the box screen: each box holds exactly the loose pieces whose box
// names it, in the order they went in; every interior piece lies in one place only.
TEST_F(BoxesTest, BoxesAndListStayConsistentUnderRandomPlay) {
  load(7, 7);  // 25 interior pieces 40 wide: 16 fit the strip packed, more are spread
  for (int k = 1; k <= gtot; ++k) {
    gpiece[k].r = (k * 37) % 256;
    gpiece[k].g = (k * 91) % 256;
    gpiece[k].b = (k * 53) % 256;
    gpiece[k].complexity = float(k % 5) * 20.0f;
  }
  kit::SeedRnd(7);
  std::mt19937 rng(11);
  const int keys[] = {'1', '2', '3', '0', 'B', 'M', kit::KEY_LEFT, kit::KEY_RIGHT};
  std::map<int, std::vector<int>> order;  // what each box should hold, in order
  press({'B'});
  for (int step = 0; step < 120; ++step) {
    const int what = int(rng() % 10);
    if (what < 5 && !listed().empty()) {
      const std::vector<int> loose = listed();
      click_piece(loose[rng() % loose.size()]);
    } else if (what < 8 && gbox_pce_n[gbox] > 0) {
      click_piece(gbox_pce[gbox][1 + rng() % gbox_pce_n[gbox]].n);
    } else {
      press({keys[rng() % 8]});
    }
    ASSERT_TRUE(gbox >= 1 && gbox <= 5);
    std::map<int, int> seen;
    for (int p : listed()) ++seen[p];
    for (int b = 1; b <= 5; ++b) {
      ASSERT_TRUE(gbox_pce_n[b] >= 0 && gbox_pce_n[b] <= 300);
      std::vector<int> kept, added;
      for (int p : order[b]) {
        if (gpiece[p].box == b) kept.push_back(p);
      }
      for (int p : interior()) {
        if (gpiece[p].box == b && std::find(kept.begin(), kept.end(), p) == kept.end()) added.push_back(p);
      }
      const std::vector<int> held = box_pieces(b);
      ASSERT_EQ(held.size(), kept.size() + added.size()) << "box " << b << " at step " << step;
      ASSERT_TRUE(std::equal(kept.begin(), kept.end(), held.begin())) << "box " << b << " keeps its order";
      ASSERT_TRUE(std::is_permutation(added.begin(), added.end(), held.begin() + kept.size()));
      order[b] = held;
      for (int p : held) ++seen[p];
    }
    for (int p : interior()) ASSERT_EQ(seen[p], 1) << "piece " << p << " at step " << step;
    ASSERT_EQ(seen.size(), interior().size()) << "only interior pieces";
    ASSERT_TRUE(gord_pce_n >= 0 && gord_pce_n <= 300);
  }
}

TEST_F(BoxesTest, PuzzlesWithoutLoosePiecesAndFullLists) {
  for (auto [rows, cols] : {std::pair{1, 6}, {6, 1}, {1, 1}, {2, 2}}) {
    SCOPED_TRACE(std::to_string(rows) + " x " + std::to_string(cols));
    load(rows, cols);
    press({'B'});
    click_at(29, 106);
    click_at(105, 40);
    press({'M', '0', kit::KEY_LEFT, 'B'});
    EXPECT_EQ(gord_pce_n, 0);
    EXPECT_EQ(gord_k, 0);
    EXPECT_EQ(gbox_pce_n[gbox], 0);
    press({'J'});
  }

  // 300 loose pieces in the small mode: 19 to a row in 9 rows, 129 on the pile. A colour match
  // that takes everything fills box 1 to 300 pieces and leaves the list empty.
  load(15, 20);
  for (int k = 1; k <= gtot; ++k) gpiece[k].edge = 0;
  gbox = 1;
  press({'B'});
  ASSERT_EQ(gord_pce_n, 300);
  EXPECT_EQ(gord_k, 129);
  click_piece(gord_pce[1].n);
  gpiece[gbox_pce[1][1].n].complexity = 1000;
  press({'M'});
  EXPECT_EQ(gbox_pce_n[1], 300);
  EXPECT_EQ(gord_pce_n, 0);
  passes(1);
  EXPECT_EQ(gbox_pce[1][300].x, 105 + 2 * 299) << "spread (800 - 111) / 300 = 2 apart";
  click_at(gbox_pce[1][300].x, 40);
  EXPECT_EQ(gbox_pce_n[1], 299);
  EXPECT_EQ(gord_pce_n, 1);
}

// ---------------------------------------------------------------- tidying

TEST_F(BoxesTest, TidyFillsTheAreaAroundThePointer) {
  load(3, 3);  // nine pieces 40 wide, one row or column in any area
  struct Case {
    int px, py;
    Place first, step;
  };
  const Case cases[] = {
      {400, 300, {229, 179}, {42, 0}},  // the middle rectangle (200, 150) to (600, 450)
      {200, 300, {229, 179}, {42, 0}},  // on a quarter line: still the middle
      {400, 100, {29, 29}, {42, 0}},    // the top half
      {400, 500, {29, 571}, {42, 0}},   // the bottom half, rows upwards
      {100, 300, {29, 29}, {0, 42}},    // the left half, columns rightwards
      {700, 300, {771, 29}, {0, 42}},   // the right half, columns leftwards
  };
  for (const Case& c : cases) {
    move_to(c.px, c.py);
    press({'T'});
    std::set<Place> want, got;
    for (int i = 0; i < 9; ++i) want.insert({c.first.first + i * c.step.first, c.first.second + i * c.step.second});
    for (int k = 1; k <= 9; ++k) got.insert(where(k));
    EXPECT_EQ(got, want) << "pointer at " << c.px << ", " << c.py;
    EXPECT_EQ(gtidy.k, 0);
  }

  // From the help screen the recorded pointer decides; off the screen nothing happens.
  gtidy = {7, 50, 60};
  const Place before = where(5);
  gmx = -5;
  gmy = 300;
  tidy();
  EXPECT_EQ(where(5), before);
  EXPECT_EQ(gtidy.k, 7);
}

TEST_F(BoxesTest, HelpsTidyRowWorksFromWherePointerWasWhenHelpOpened) {
  load(3, 3);
  move_to(400, 100);
  press({'H'});
  ASSERT_EQ(gstate, game_state::help);
  ASSERT_TRUE(ghelp[0]);
  // The T row, the fifth of the second column, lies in the middle of the screen.
  const int cx = (800 - kit::ImageWidth(ghelp[0])) / 2, cy = (600 - kit::ImageHeight(ghelp[0])) / 2;
  click_at(cx + 327 + 151, cy + 12 + 29 * 4 + 14);
  std::set<Place> got;
  for (int k = 1; k <= 9; ++k) got.insert(where(k));
  EXPECT_EQ(*got.begin(), (Place{29, 29})) << "the top half, where the pointer was";
  EXPECT_EQ(*got.rbegin(), (Place{365, 29}));
}

TEST_F(BoxesTest, WhatDoesNotFitLiesOnOneHeapWithItsCount) {
  struct Case {
    int size;  // size × size pieces 40 wide
    Place pointer, heap, counter;
    int count;
  };
  const Case cases[] = {
      {9, {400, 300}, {575, 421}, {575, 421}, 36},  // 45 in the middle's 5 rows of 9
      {10, {400, 20}, {795, 271}, {771, 271}, 5},   // 95 in the top half; the count kept on the screen
      {10, {100, 300}, {371, 575}, {371, 575}, 2},  // 98 in the left half's 7 columns of 14
  };
  for (const Case& c : cases) {
    load(c.size, c.size);
    move_to(c.pointer.first, c.pointer.second);
    press({'T'});
    int on_heap = 0;
    for (int k = 1; k <= gtot; ++k) on_heap += where(k) == c.heap;
    EXPECT_EQ(on_heap, c.count) << c.size;
    EXPECT_EQ(gtidy.k, c.count);
    EXPECT_EQ((Place{gtidy.x, gtidy.y}), c.counter);
  }
  press({'C'});
  EXPECT_EQ(gtidy.k, 0) << "any other table key takes the count down";
}

TEST_F(BoxesTest, TidyMovesOnlyLoosePiecesOnShowSpacedByTheirUnturnedSize) {
  fixture::PuzzleShape shape;
  shape.rows = 3;
  shape.cols = 3;
  shape.piece_w = 60;
  shape.piece_h = 30;
  load(shape);
  for (int k = 1; k <= 9; ++k) gpiece[k].a = 1;
  group({1, 2}, 1);
  gpiece[3].visible = 0;
  const Place one = where(1), two = where(2), three = where(3);
  move_to(400, 100);
  press({'T'});
  std::set<int> xs;
  for (int k = 4; k <= 9; ++k) xs.insert(gpiece[k].x);
  EXPECT_EQ(xs, (std::set<int>{29, 91, 153, 215, 277, 339})) << "62 apart, the unturned width";
  move_to(100, 300);
  press({'T'});
  std::set<int> ys;
  for (int k = 4; k <= 9; ++k) ys.insert(gpiece[k].y);
  EXPECT_EQ(ys, (std::set<int>{29, 61, 93, 125, 157, 189})) << "32 apart, the unturned height";
  EXPECT_EQ(where(1), one);
  EXPECT_EQ(where(2), two);
  EXPECT_EQ(where(3), three);
}

// ---------------------------------------------------------------- colour matching

TEST_F(BoxesTest, ColourMatchTakesPiecesStrictlyWithinTheToleranceOfTheFirstPiece) {
  load(5, 5);  // interior 7, 8, 9, 12, 13, 14, 17, 18, 19
  const std::vector<int> pieces = interior();
  press({'B', 'M'});
  EXPECT_EQ(gbox_pce_n[1], 0) << "an empty box matches nothing";

  struct Case {
    float complexity;
    int limit;
  };
  for (const Case& c : {Case{0, 20}, Case{10, 32}}) {
    press({'0'});
    for (int k : pieces) gpiece[k].r = gpiece[k].g = gpiece[k].b = 100;
    const int d = c.limit;
    gpiece[8].r = 100 + d;      // exactly the tolerance: refused
    gpiece[9].g = 100 - d + 1;  // just inside in one channel
    gpiece[12].b = 100 + d - 1;
    gpiece[13].r = 100 + d - 1;  // inside in two channels, out in the third
    gpiece[13].g = 100 + d - 1;
    gpiece[13].b = 100 - d;
    gpiece[14].r = gpiece[14].g = gpiece[14].b = 100 + 2 * d;  // far, but near slot 2's piece
    gpiece[17].r = gpiece[17].g = gpiece[17].b = 100 + 2 * d - 1;
    gpiece[18].r = 255;
    gpiece[19].b = 0;
    gpiece[7].complexity = c.complexity;
    click_piece(7);
    click_piece(14);
    press({'M'});
    EXPECT_EQ(glimit, c.limit);
    const std::vector<int> held = box_pieces(1);
    ASSERT_EQ(held.size(), 4u) << "complexity " << c.complexity;
    EXPECT_EQ(held[0], 7);
    EXPECT_EQ(held[1], 14);
    EXPECT_TRUE(std::is_permutation(held.begin() + 2, held.end(), std::vector<int>{9, 12}.begin()));
    std::vector<int> left = listed();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<int>{8, 13, 17, 18, 19})) << "dealt out again without holes";
    EXPECT_EQ(gord_pce_n, 5);
  }
}

}  // namespace
