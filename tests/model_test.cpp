// The board, loading puzzle folders and the colour analysis of piece pictures.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/deal_commands.h"
#include "app/preferences.h"
#include "kit/kit.h"
#include "model/board.h"
#include "model/colour.h"
#include "model/dealing.h"
#include "model/puzzle_format.h"
#include "model/puzzle_loader.h"
#include "model/text_numbers.h"
#include "shell/error_screen.h"
#include "state/game_state.h"
#include "support/forged_pictures.h"
#include "support/puzzle_fixture.h"

namespace {

using game::gpiece;

class ModelTest : public testing::Test {
 protected:
  void SetUp() override {
    fixture::reset_board();
    game::preferences_at_launch();
    fixture::open_display();
    game::take_errors_for_test();
  }

  static bool load(const std::string& name) {
    game::gname = name;
    return game::load_fixed(name);
  }

  fixture::Library lib;
};

// ---------------------------------------------------------------- the grid

TEST_F(ModelTest, TwoByThreeGridHasItsNeighboursBordersAndHomes) {
  const fixture::PuzzleShape shape{.rows = 2, .cols = 3, .piece_w = 20, .piece_h = 16};
  lib.add_puzzle("grid", shape);
  ASSERT_TRUE(load("grid"));
  EXPECT_EQ(game::gnr, 2);
  EXPECT_EQ(game::gnc, 3);
  EXPECT_EQ(game::gtot, 6);
  EXPECT_EQ(game::gjigsaw_dir, lib.puzzle_dir("grid"));
  struct Row {
    int k, n, e, w, s, edge;
  };
  const Row rows[] = {{1, 0, 2, 0, 4, 1}, {2, 0, 3, 1, 5, 1}, {3, 0, 0, 2, 6, 1},
                      {4, 1, 5, 0, 0, 1}, {5, 2, 6, 4, 0, 1}, {6, 3, 0, 5, 0, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE("piece " + std::to_string(row.k));
    const game::piece_type& p = gpiece[row.k];
    EXPECT_EQ(p.n, row.n);
    EXPECT_EQ(p.e, row.e);
    EXPECT_EQ(p.w, row.w);
    EXPECT_EQ(p.s, row.s);
    EXPECT_EQ(p.edge, row.edge);
    EXPECT_EQ(p.x0, fixture::home_x(shape, row.k));
    EXPECT_EQ(p.y0, fixture::home_y(shape, row.k));
    EXPECT_EQ(p.wd, 20);
    EXPECT_EQ(p.ht, 16);
    EXPECT_EQ(p.gp, 0);
    EXPECT_EQ(p.visible, 1);
    EXPECT_EQ(game::gz[row.k], row.k);
    ASSERT_TRUE(p.img);
  }
  EXPECT_EQ(game::gp_curr, 0);
  ASSERT_TRUE(game::gpic_img);
  EXPECT_EQ(game::gpic_w, 66);
  EXPECT_EQ(game::gpic_x, 10);
  EXPECT_EQ(game::gpic_y, 10);
  EXPECT_EQ(game::gpic_visible, 0);
}

TEST_F(ModelTest, InteriorPiecesAreNotBorderPieces) {
  lib.add_puzzle("three", {.rows = 3, .cols = 3});
  ASSERT_TRUE(load("three"));
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(gpiece[k].edge, k == 5 ? 0 : 1) << "piece " << k;
}

TEST_F(ModelTest, SinglePieceAndSingleRowAreAllBorder) {
  lib.add_puzzle("one", {.rows = 1, .cols = 1});
  ASSERT_TRUE(load("one"));
  EXPECT_EQ(gpiece[1].n + gpiece[1].e + gpiece[1].w + gpiece[1].s, 0);
  EXPECT_EQ(gpiece[1].edge, 1);

  lib.add_puzzle("row", {.rows = 1, .cols = 4});
  ASSERT_TRUE(load("row"));
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(gpiece[k].edge, 1);
    EXPECT_EQ(gpiece[k].n, 0);
    EXPECT_EQ(gpiece[k].s, 0);
  }
}

TEST_F(ModelTest, NumIsZeroOutsideTheGrid) {
  lib.add_puzzle("grid");
  ASSERT_TRUE(load("grid"));
  struct Case {
    int r, c, expected;
  };
  const Case cases[] = {{0, 1, 0}, {1, 0, 0}, {3, 1, 0}, {1, 4, 0}, {-1, 2, 0},
                        {1, 1, 1}, {1, 3, 3}, {2, 1, 4}, {2, 3, 6}};
  for (const Case& c : cases) EXPECT_EQ(game::num(c.r, c.c), c.expected) << c.r << "," << c.c;
}

TEST_F(ModelTest, SmallerPuzzleLeavesTheLaterRecordsAloneButLetsGoOfTheirPictures) {
  lib.add_puzzle("big", {.rows = 3, .cols = 4});
  lib.add_puzzle("small", {.rows = 1, .cols = 2});
  ASSERT_TRUE(load("big"));
  const int x0_7 = gpiece[7].x0;
  gpiece[7].x = 321;
  ASSERT_TRUE(load("small"));
  EXPECT_EQ(game::gtot, 2);
  EXPECT_EQ(gpiece[7].img, nullptr);
  EXPECT_EQ(gpiece[7].x0, x0_7);
  EXPECT_EQ(gpiece[7].x, 321);
  EXPECT_EQ(game::gz[7], 7);
}

TEST_F(ModelTest, LoadingLeavesPositionsTurnsAndBoxesForTheDeal) {
  lib.add_puzzle("grid");
  gpiece[2].x = 77;
  gpiece[2].y = 88;
  gpiece[2].a = 3;
  gpiece[2].box = 4;
  ASSERT_TRUE(load("grid"));
  EXPECT_EQ(gpiece[2].x, 77);
  EXPECT_EQ(gpiece[2].y, 88);
  EXPECT_EQ(gpiece[2].a, 3);
  EXPECT_EQ(gpiece[2].box, 4);
}

// ---------------------------------------------------------------- the table colour

TEST_F(ModelTest, TableColourFollowsThePuzzleAndTheKeepPreference) {
  struct Case {
    const char* what;
    int keep;
    std::vector<int> lines;
    int r, g, b;
  };
  const Case cases[] = {
      {"no colour, keep off", 0, {}, 115, 8, 33},
      {"no colour, keep on", 1, {}, 1, 2, 3},
      {"blue, keep off", 0, {0, 0, 255}, 0, 0, 255},
      {"blue, keep on", 1, {0, 0, 255}, 0, 0, 255},
      {"cut short", 0, {40}, 40, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = lib.add_puzzle("tint", {.rows = 2, .cols = 3, .table_colour = c.lines});
    std::ifstream in(dir + "/pieces.txt");
    int count = 0;
    for (std::string line; std::getline(in, line);) ++count;
    ASSERT_EQ(count, 4 + 2 * 6 + static_cast<int>(c.lines.size()));
    game::gbgd_save = c.keep;
    game::gred = 1;
    game::green = 2;
    game::gblue = 3;
    ASSERT_TRUE(load("tint"));
    EXPECT_EQ(game::gred, c.r);
    EXPECT_EQ(game::green, c.g);
    EXPECT_EQ(game::gblue, c.b);
  }
}

// ---------------------------------------------------------------- reading pieces.txt

TEST(LineValue, ReadsLeadingNumberLikeTheFileFormatSays) {
  struct Case {
    const char* line;
    int expected;
  };
  const Case cases[] = {
      {"42", 42},
      {"  42", 42},
      {"\t+7", 7},
      {"-13", -13},
      {"12abc", 12},
      {"3 4", 3},
      {"abc", 0},
      {"", 0},
      {"- 5", 0},
      {"+", 0},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"99999999999999999999999", INT_MAX},
      {"-99999999999999999999999", INT_MIN},
      {"0007", 7},
  };
  for (const Case& c : cases) EXPECT_EQ(game::line_value(c.line), c.expected) << '"' << c.line << '"';
}

// What the cutter writes is what the game reads, line for line, with the game's own line ends.
TEST(PuzzleFormat, WrittenCutReadsBackWhole) {
  fixture::Library lib;
  struct Case {
    const char* what;
    int rows, cols;
    bool colour;
  };
  const Case cases[] = {
      {"one piece, no colour", 1, 1, false}, {"2 x 3 with a colour", 2, 3, true}, {"the largest cut", 15, 20, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game::puzzle_cut cut;
    cut.rows = c.rows;
    cut.cols = c.cols;
    cut.cell_w = 41;
    cut.cell_h = -3;
    cut.home_x.assign(c.rows * c.cols + 1, 0);
    cut.home_y.assign(c.rows * c.cols + 1, 0);
    for (int k = 1; k <= c.rows * c.cols; ++k) {
      cut.home_x[k] = 37 * k - 500;
      cut.home_y[k] = 999999 - k;
    }
    cut.has_colour = c.colour;
    cut.red = 1;
    cut.green = 128;
    cut.blue = 255;
    const std::string path = lib.root() + game::kPiecesFile;
    ASSERT_TRUE(game::write_cut(path, cut));

    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t lines = 0;
    for (size_t i = 0; i < bytes.size(); ++i) lines += bytes[i] == '\n' && i > 0 && bytes[i - 1] == '\r';
    EXPECT_EQ(lines, size_t(4 + 2 * c.rows * c.cols + (c.colour ? 3 : 0)));
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), static_cast<long>(lines)) << "every line ends in CR LF";

    game::puzzle_cut back;
    std::string problem;
    ASSERT_TRUE(game::read_cut(path, back, problem)) << problem;
    EXPECT_EQ(back.rows, c.rows);
    EXPECT_EQ(back.cols, c.cols);
    EXPECT_EQ(back.cell_w, 41);
    EXPECT_EQ(back.cell_h, -3);
    EXPECT_EQ(back.home_x, cut.home_x);
    EXPECT_EQ(back.home_y, cut.home_y);
    EXPECT_EQ(back.has_colour, c.colour);
    if (c.colour) {
      EXPECT_EQ(std::vector<int>({back.red, back.green, back.blue}), std::vector<int>({1, 128, 255}));
    }
  }
}

TEST(PuzzleFormat, ReadingRefusesWhatNoBoardHolds) {
  fixture::Library lib;
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    const char* why;
  };
  const Case cases[] = {
      {"no rows", {"0", "3"}, "0 rows x 3 columns"},
      {"more than the board holds", {"7", "43"}, "7 rows x 43 columns"},
      {"a home off any table", {"1", "1", "0", "0", "5", "1000001"}, "piece 1 has its home at 5, 1000001"},
  };
  const std::string path = lib.root() + game::kPiecesFile;
  for (const Case& c : cases) {
    fixture::write_lines(path, c.lines);
    game::puzzle_cut cut;
    std::string problem;
    EXPECT_FALSE(game::read_cut(path, cut, problem)) << c.what;
    EXPECT_EQ(problem, "Bad puzzle " + lib.root().substr(0, lib.root().size() - 1) + ": " + c.why) << c.what;
  }
  std::string problem;
  game::puzzle_cut cut;
  EXPECT_FALSE(game::read_cut(lib.root() + "none.txt", cut, problem));
  EXPECT_EQ(problem, "can't find " + lib.root() + "none.txt");
}

TEST_F(ModelTest, GarbledOrShortHomeLinesReadAsTheirLeadingNumberOrZero) {
  const std::string dir = lib.add_puzzle("odd", {.rows = 1, .cols = 3});
  fixture::write_lines(dir + "/pieces.txt", {" 1", "+3", "junk", "", "  -12xyz", "+40", "", "garbage", "7"});
  ASSERT_TRUE(load("odd"));
  EXPECT_EQ(game::gtot, 3);
  EXPECT_EQ(gpiece[1].x0, -12);
  EXPECT_EQ(gpiece[1].y0, 40);
  EXPECT_EQ(gpiece[2].x0, 0);
  EXPECT_EQ(gpiece[2].y0, 0);
  EXPECT_EQ(gpiece[3].x0, 7);
  EXPECT_EQ(gpiece[3].y0, 0);  // the file ended
  EXPECT_EQ(game::gred, 115);  // and has no colour block
}

// A good puzzle is on the table; a bad one is asked for. The good one must stay whole.
class RefusedPuzzleTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    lib.add_puzzle("good", {.rows = 2, .cols = 3});
    ASSERT_TRUE(load("good"));
    for (int k = 1; k <= 6; ++k) {
      gpiece[k].x = 100 + k;
      gpiece[k].y = 200 + k;
      gpiece[k].a = k % 4;
    }
    game::gred = 9;
    game::gpic_visible = 1;
    before_img_ = gpiece[3].img;
    before_pic_ = game::gpic_img;
    game::take_errors_for_test();
  }

  // The player was told once, with the text expected.
  static void ExpectToldOnce(const std::string& text) {
    const std::vector<std::string> errors = game::take_errors_for_test();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].substr(0, text.size()), text);
  }

  void ExpectGoodPuzzleWhole() {
    EXPECT_EQ(game::gname, "good");
    EXPECT_EQ(game::gjigsaw_dir, lib.puzzle_dir("good"));
    EXPECT_EQ(game::gtot, 6);
    EXPECT_EQ(game::gnr, 2);
    EXPECT_EQ(game::gnc, 3);
    EXPECT_EQ(gpiece[3].img, before_img_);
    EXPECT_EQ(game::gpic_img, before_pic_);
    EXPECT_EQ(game::gpic_visible, 1);
    EXPECT_EQ(game::gred, 9);
    for (int k = 1; k <= 6; ++k) {
      EXPECT_EQ(gpiece[k].x, 100 + k);
      EXPECT_EQ(gpiece[k].y, 200 + k);
      EXPECT_EQ(gpiece[k].a, k % 4);
      EXPECT_EQ(gpiece[k].x0, fixture::home_x({}, k));
      EXPECT_TRUE(gpiece[k].img);
    }
  }

  kit::Image before_img_, before_pic_;
};

TEST_F(RefusedPuzzleTest, BadGridIsRefusedBeforeAnyPieceIsTouched) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"301 pieces", {"7", "43"}},
      {"0 rows", {"0", "3"}},
      {"0 columns", {"2", "0"}},
      {"negative rows", {"-2", "3"}},
      {"both negative", {"-2", "-3"}},
      {"a billion pieces", {"1000000000", "1"}},
      {"product overflows 32 bits", {"65536", "65536"}},
      {"beyond 32 bits", {"99999999999999999999", "2"}},
      {"garbage", {"rows", "columns"}},
      {"empty file", {}},
      {"home far away", {"1", "1", "0", "0", "3000000000", "5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = lib.add_puzzle("bad", {.rows = 2, .cols = 3});
    fixture::write_lines(dir + "/pieces.txt", c.lines);
    EXPECT_FALSE(load("bad"));
    ExpectToldOnce("Bad puzzle " + dir + ": ");
    ExpectGoodPuzzleWhole();
  }
}

void write_bytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A piece whose file cannot be read, or whose header says it is larger than any screen the game
// draws, is refused by name and with the reason.
TEST_F(RefusedPuzzleTest, UnreadablePieceImageLeavesThePreviousPuzzleWhole) {
  struct Case {
    const char* what;
    void (*spoil)(const std::string& path);
    const char* too_large = nullptr;
  };
  const Case cases[] = {
      {"missing", [](const std::string& path) { std::filesystem::remove(path); }},
      {"truncated", [](const std::string& path) { std::filesystem::resize_file(path, 40); }},
      {"not a picture", [](const std::string& path) { fixture::write_lines(path, {"hello"}); }},
      {"empty", [](const std::string& path) { std::filesystem::resize_file(path, 0); }},
      {"a PNG header of 30000 x 30000",
       [](const std::string& path) { write_bytes(path, fixture::forged_png(30000, 30000)); }, "30000 x 30000"},
      {"a BMP header of 40000 x 40000",
       [](const std::string& path) { write_bytes(path, fixture::forged_bmp(40, 40000, 40000)); }, "40000 x 40000"},
      {"a named pipe, which is never waited on",
       [](const std::string& path) {
         std::filesystem::remove(path);
         mkfifo(path.c_str(), 0600);
       }},
      {"one pixel wider than the screen",
       [](const std::string& path) { kit::SavePixmapPNG(fixture::solid_picture(1025, 20, 0x4080C0), path); },
       "1025 x 20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = lib.add_puzzle("bad", {.rows = 3, .cols = 3});
    c.spoil(dir + "/5.png");
    EXPECT_FALSE(load("bad"));
    ExpectToldOnce(c.too_large ? dir + "/5.png is too large: " + c.too_large +
                                     " pixels, and the game draws pictures of at most 1024 x 768"
                               : "can't find " + dir + "/5.png");
    ExpectGoodPuzzleWhole();
    std::filesystem::remove(dir + "/5.png");  // a pipe is never written over by the next case's puzzle
  }
}

TEST_F(RefusedPuzzleTest, MissingFolderLeavesThePreviousPuzzleWhole) {
  EXPECT_FALSE(load("nowhere"));
  ExpectToldOnce("can't find " + lib.puzzle_dir("nowhere") + "/pieces.txt");
  ExpectGoodPuzzleWhole();
}

TEST_F(ModelTest, ThreeHundredPiecesAreTheMostThatLoad) {
  lib.add_puzzle("max", {.rows = 12, .cols = 25, .piece_w = 4, .piece_h = 4});
  ASSERT_TRUE(load("max"));
  EXPECT_EQ(game::gtot, 300);
  EXPECT_TRUE(gpiece[300].img);
  EXPECT_EQ(gpiece[300].edge, 1);
  EXPECT_EQ(gpiece[300].n, 275);
}

TEST_F(ModelTest, FailedFirstLoadFallsBackToTheDefaultPuzzle) {
  lib.add_puzzle(game::kDefaultPuzzle, {.rows = 2, .cols = 2});
  EXPECT_FALSE(load("nowhere"));
  EXPECT_EQ(game::take_errors_for_test(),
            std::vector<std::string>{"can't find " + lib.puzzle_dir("nowhere") + "/pieces.txt"});
  EXPECT_EQ(game::gname, game::kDefaultPuzzle);
  EXPECT_EQ(game::gjigsaw_dir, lib.puzzle_dir(game::kDefaultPuzzle));
  EXPECT_EQ(game::gtot, 4);
  EXPECT_TRUE(gpiece[4].img);
}

TEST_F(ModelTest, FailedFirstLoadWithoutTheDefaultPuzzleLeavesTheBoardEmpty) {
  const std::string dir = lib.add_puzzle(game::kDefaultPuzzle, {.rows = 2, .cols = 2});
  std::filesystem::remove(dir + "/3.png");
  EXPECT_FALSE(load("nowhere"));
  EXPECT_EQ(game::take_errors_for_test().size(), 2u);
  EXPECT_EQ(game::gtot, 0);
  EXPECT_EQ(game::gname, "");
  EXPECT_EQ(game::gjigsaw_dir, "");
}

TEST_F(ModelTest, MissingThumbnailLoadsThePuzzleWithoutPreview) {
  lib.add_puzzle("with", {});
  ASSERT_TRUE(load("with"));
  ASSERT_TRUE(game::gpic_img);
  lib.add_puzzle("bare", {.thumbnail = false});
  EXPECT_TRUE(load("bare"));
  EXPECT_EQ(game::take_errors_for_test(), std::vector<std::string>{"can't find " + lib.puzzle_dir("bare") + "/tn.png"});
  EXPECT_EQ(game::gtot, 6);
  EXPECT_FALSE(game::gpic_img);
  EXPECT_EQ(game::gpic_visible, 0);
  EXPECT_EQ(game::gpic_w, 0);
}

// ---------------------------------------------------------------- the characteristic colour

kit::Pixmap picture_of(const std::vector<uint32_t>& argb) {
  kit::Pixmap pixmap = kit::CreatePixmap(static_cast<int>(argb.size()) + 2, 2, 0xFF000000u);
  for (size_t i = 0; i < argb.size(); ++i) kit::WritePixel(pixmap, static_cast<int>(i) + 1, 1, argb[i]);
  return pixmap;
}

game::piece_type colour_of(const kit::Pixmap& pixmap) {
  game::piece_type p;
  game::piece_colour(p, pixmap);
  return p;
}

game::piece_type colour(int r, int g, int b, int intensity, float complexity) {
  game::piece_type p;
  p.r = r;
  p.g = g;
  p.b = b;
  p.intensity = intensity;
  p.complexity = complexity;
  return p;
}

void expect_colour(const game::piece_type& got, const game::piece_type& want) {
  EXPECT_EQ(got.r, want.r);
  EXPECT_EQ(got.g, want.g);
  EXPECT_EQ(got.b, want.b);
  EXPECT_EQ(got.intensity, want.intensity);
  EXPECT_FLOAT_EQ(got.complexity, want.complexity);
}

TEST(Colour, SmallCasesFollowTheDefinition) {
  struct Case {
    const char* what;
    std::vector<uint32_t> pixels;
    int r, g, b, intensity;
    float complexity;
  };
  const float sd3 = std::sqrt(66.0f) / 3.0f;  // reds 10, 20, 30: mean 20, squares 200 / 3
  const Case cases[] = {
      {"one pixel takes the extra 0", {0xFFC86432}, 0, 0, 0, 0, 0.0f},
      {"three reds", {0xFF0A0000, 0xFF140000, 0xFF1E0000}, 10, 0, 0, 10, sd3},
      {"four reds", {0xFF280000, 0xFF0A0000, 0xFF1E0000, 0xFF140000}, 20, 0, 0, 20, std::sqrt(125.0f) / 3.0f},
      {"all black", {0xFF000000, 0xFF000000, 0x00000000}, 0, 0, 0, 0, 0.0f},
      {"alpha is not looked at", {0x00646464, 0x00646464, 0xFF000000}, 100, 100, 100, 173, 0.0f},
      {"three grey", {0xFF030405, 0xFF030405, 0xFF030405}, 3, 4, 5, 7, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expect_colour(colour_of(picture_of(c.pixels)), colour(c.r, c.g, c.b, c.intensity, c.complexity));
  }
}

TEST(Colour, String3PadsToThreeDigits) {
  struct Case {
    int n;
    const char* text;
  };
  const Case cases[] = {{7, "007"}, {42, "042"}, {0, "000"}, {99, "099"}, {100, "100"}, {255, "255"}};
  for (const Case& c : cases) EXPECT_EQ(game::string3(c.n), c.text);
}

// Whether the pixel lies further than the rim from every black pixel and the picture's edge: the
// square of side 2 × kRimWidth + 1 around it is all inside the picture and not black.
bool inside_rim(const kit::Pixmap& pixmap, int x, int y) {
  const int r = game::kRimWidth;
  for (int dy = -r; dy <= r; ++dy) {
    for (int dx = -r; dx <= r; ++dx) {
      const int nx = x + dx, ny = y + dy;
      if (nx < 0 || ny < 0 || nx >= kit::PixmapWidth(pixmap) || ny >= kit::PixmapHeight(pixmap)) return false;
      if ((kit::ReadPixel(pixmap, nx, ny) & 0xFFFFFF) == 0) return false;
    }
  }
  return true;
}

// The definition as written: every channel value as three-digit text, sorted behind an extra 0;
// the pixels of the piece's inside when it has one, else all of them.
game::piece_type colour_by_definition(const kit::Pixmap& pixmap) {
  std::vector<std::string> lists[3];
  long long sums[3] = {0, 0, 0};
  int n = 0;
  const int w = kit::PixmapWidth(pixmap), h = kit::PixmapHeight(pixmap);
  const auto channel = [](uint32_t px, int i) { return static_cast<int>(px >> (16 - 8 * i) & 0xFF); };
  bool has_inside = false;
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) has_inside = has_inside || inside_rim(pixmap, x, y);
  }
  const auto counts = [&](int x, int y) {
    return (kit::ReadPixel(pixmap, x, y) & 0xFFFFFF) != 0 && (!has_inside || inside_rim(pixmap, x, y));
  };
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) {
      const uint32_t px = kit::ReadPixel(pixmap, x, y);
      if (!counts(x, y)) continue;
      ++n;
      for (int i = 0; i < 3; ++i) {
        sums[i] += channel(px, i);
        lists[i].push_back(game::string3(channel(px, i)));
      }
    }
  }
  game::piece_type p;
  if (n == 0) return p;
  int median[3];
  float spread = 0;
  for (int i = 0; i < 3; ++i) {
    lists[i].push_back(game::string3(0));
    kit::SortList(lists[i]);
    median[i] = std::stoi(lists[i][n / 2]);
    const long long mean = sums[i] / n;
    long long squares = 0;
    for (int x = 0; x < w; ++x) {
      for (int y = 0; y < h; ++y) {
        const uint32_t px = kit::ReadPixel(pixmap, x, y);
        if (!counts(x, y)) continue;
        const float d = static_cast<float>(channel(px, i)) - static_cast<float>(mean);
        squares += static_cast<long long>(d * d);
      }
    }
    spread += std::sqrt(static_cast<float>(squares / n));
  }
  p.r = median[0];
  p.g = median[1];
  p.b = median[2];
  p.intensity = static_cast<int>(std::sqrt(static_cast<double>(p.r * p.r + p.g * p.g + p.b * p.b)));
  p.complexity = spread / 3.0f;
  return p;
}

TEST(Colour, RandomPicturesMatchTheDefinition) {
  kit::SeedRnd(1234);
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int w = kit::Rand(1, 23), h = kit::Rand(1, 17);
    kit::Pixmap pixmap = kit::CreatePixmap(w, h, 0xFF000000u);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        if (kit::Rand(0, 4) == 0) continue;  // some black stays
        // A narrow range in one round, the full range in the others.
        const int hi = round == 0 ? 3 : 255;
        const uint32_t rgb = static_cast<uint32_t>(kit::Rand(0, hi) << 16 | kit::Rand(0, hi) << 8 | kit::Rand(0, hi));
        kit::WritePixel(pixmap, x, y, static_cast<uint32_t>(kit::Rand(0, 255)) << 24 | rgb);
      }
    }
    expect_colour(colour_of(pixmap), colour_by_definition(pixmap));
  }
}

// The rim the cutter draws along the outline does not count: a piece of one colour with a darker
// rim has that colour and no spread, and a piece too small for an inside counts whole.
TEST(Colour, TheRimAlongTheOutlineDoesNotCount) {
  kit::Pixmap piece = fixture::solid_picture(11, 10, 0x304050, 1);
  for (int y = 1; y < 9; ++y) {
    for (int x = 1; x < 10; ++x) {
      if (x <= 2 || y <= 2 || x >= 8 || y >= 7) kit::WritePixel(piece, x, y, 0xFF20A0F0);
    }
  }
  expect_colour(colour_of(piece), colour(0x30, 0x40, 0x50, 113, 0.0f));
  kit::Pixmap small = fixture::solid_picture(6, 6, 0x20A0F0, 1);
  kit::WritePixel(small, 2, 2, 0xFF304050);
  EXPECT_EQ(colour_of(small).r, 0x20);
  EXPECT_GT(colour_of(small).complexity, 0.0f);
}

TEST_F(ModelTest, LoadedPiecesAndDoColourGiveTheColourOfTheirPictures) {
  // Piece k: k dark pixels (the extra 0 pulls the middle down) and a bright rest.
  const auto picture = [](int k) {
    kit::Pixmap pixmap = fixture::solid_picture(6, 5, 0xC08040, 1);
    for (int i = 0; i < k; ++i) kit::WritePixel(pixmap, 1 + i % 4, 1 + i / 4, 0xFF102030);
    return pixmap;
  };
  const std::string dir = lib.add_puzzle("tones", {.rows = 2, .cols = 3, .picture = picture});
  ASSERT_TRUE(load("tones"));
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE("piece " + std::to_string(k));
    const game::piece_type want = colour_by_definition(picture(k));
    expect_colour(gpiece[k], want);
    gpiece[k].r = gpiece[k].g = gpiece[k].b = gpiece[k].intensity = -1;
    gpiece[k].complexity = -1;
    game::do_colour(k, dir + "/" + std::to_string(k) + ".png");
    expect_colour(gpiece[k], want);
  }
  // 12 pixels: six dark, six bright; position 6 behind the extra 0 is the last dark one.
  EXPECT_EQ(gpiece[6].r, 0x10);
  EXPECT_EQ(gpiece[5].r, 0xC0);
}

TEST_F(ModelTest, AllBlackPieceLoadsWithColourZero) {
  const auto picture = [](int k) { return fixture::solid_picture(8, 8, k == 2 ? 0x000000 : 0x805020); };
  const std::string dir = lib.add_puzzle("dark", {.rows = 1, .cols = 3, .picture = picture});
  ASSERT_TRUE(load("dark"));
  EXPECT_EQ(gpiece[2].r + gpiece[2].g + gpiece[2].b + gpiece[2].intensity, 0);
  EXPECT_EQ(gpiece[2].complexity, 0.0f);
  EXPECT_EQ(gpiece[2].wd, 8);
  EXPECT_EQ(gpiece[3].r, 0x80);

  EXPECT_FALSE(game::do_colour(3, dir + "/9.png"));  // no such picture: refused, and the colour stays
  EXPECT_EQ(gpiece[3].r, 0x80);
}

// ---------------------------------------------------------------- groups

class AlignTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    // Homes 50 pixels apart across and down.
    lib.add_puzzle("grid", {.rows = 2, .cols = 3, .step_x = 50, .step_y = 50});
    ASSERT_TRUE(load("grid"));
  }
};

TEST_F(AlignTest, GroupFollowsTheTurnOfItsReferencePiece) {
  struct Case {
    int a;
    int dx2, dy2;
    int dx4, dy4;
  };  // offsets of pieces 2 (east) and 4 (south) from 1
  const Case cases[] = {{0, 50, 0, 0, 50}, {1, 0, 50, -50, 0}, {2, -50, 0, 0, -50}, {3, 0, -50, 50, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("a = " + std::to_string(c.a));
    for (int k = 1; k <= 6; ++k) {
      gpiece[k].gp = (k == 1 || k == 2 || k == 4) ? 3 : 0;
      gpiece[k].x = 500 + k;
      gpiece[k].y = 300 + k;
      gpiece[k].a = 0;
    }
    gpiece[1].a = c.a;
    game::align(1);
    EXPECT_EQ(gpiece[1].x, 501);
    EXPECT_EQ(gpiece[1].y, 301);
    EXPECT_EQ(gpiece[2].x - 501, c.dx2);
    EXPECT_EQ(gpiece[2].y - 301, c.dy2);
    EXPECT_EQ(gpiece[4].x - 501, c.dx4);
    EXPECT_EQ(gpiece[4].y - 301, c.dy4);
    EXPECT_EQ(gpiece[2].a, c.a);
    EXPECT_EQ(gpiece[4].a, c.a);
    EXPECT_EQ(gpiece[3].x, 503);  // not a member
    EXPECT_EQ(gpiece[3].a, 0);
  }
}

TEST_F(AlignTest, LoosePieceIsLeftAlone) {
  for (int k = 1; k <= 6; ++k) {
    gpiece[k].x = 10 * k;
    gpiece[k].y = 20 * k;
    gpiece[k].a = 2;
  }
  gpiece[1].a = 1;
  game::align(1);
  game::align(0);
  for (int k = 2; k <= 6; ++k) {
    EXPECT_EQ(gpiece[k].x, 10 * k);
    EXPECT_EQ(gpiece[k].y, 20 * k);
    EXPECT_EQ(gpiece[k].a, 2);
  }
}

}  // namespace
