// The puzzle cutter, run as the real kovrune-cut program on a picture the test makes: the pieces
// split the picture exactly, fit back together at their homes, carry a tab or a blank on every
// inner edge, load through the game's own loader, and bad requests leave nothing behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/deal_commands.h"
#include "app/startup.h"
#include "cutter/cutter.h"
#include "cutter/photo.h"
#include "kit/kit.h"
#include "model/board.h"
#include "model/dealing.h"
#include "state/game_state.h"
#include "support/file_bytes.h"
#include "support/forged_pictures.h"
#include "support/held_lock.h"
#include "support/puzzle_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPictureW = 200;
constexpr int kPictureH = 150;
constexpr int kRows = 3;
constexpr int kCols = 4;
// The picture keeps its size (it fits the table) and lies centred on the 800 × 600 table.
constexpr int kLeft = (800 - kPictureW) / 2;
constexpr int kTop = (600 - kPictureH) / 2;

// Every pixel differs from every other; the top-left one is pure black.
uint32_t pattern(int x, int y) {
  return 0xFF000000u | uint32_t(x) << 16 | uint32_t(y) << 8 | uint32_t((x * 7 + y * 13) & 255);
}

// What the assembled puzzle must show: the picture with its pure black lifted to (1, 1, 1).
uint32_t expected(int x, int y) {
  uint32_t p = pattern(x, y);
  return (p & 0xFFFFFF) == 0 ? 0xFF010101u : p;
}

// How deep inside its piece a picture pixel lies: 1 when a pixel of another piece or the
// picture's edge touches it (across a side or a corner), 2 when one lies a pixel further, 3 for
// any pixel deeper in. The cut draws its rim on depths 1 and 2.
int depth_in_piece(const std::vector<int>& owner, int x, int y) {
  int depth = 3;
  for (int dy = -2; dy <= 2; dy++) {
    for (int dx = -2; dx <= 2; dx++) {
      const int nx = x + dx, ny = y + dy;
      const bool foreign = nx < 0 || ny < 0 || nx >= kPictureW || ny >= kPictureH ||
                           owner[ny * kPictureW + nx] != owner[y * kPictureW + x];
      if (foreign) depth = std::min(depth, std::max(std::abs(dx), std::abs(dy)));
    }
  }
  return depth;
}

// Whether an assembled picture may show got where the picture has want: the picture's own colour
// (within tolerance) deep in a piece; on the rim a colour near it, never the transparent black.
bool shows_picture(uint32_t want, uint32_t got, int depth, int tolerance) {
  const int allowed = depth >= 3 ? tolerance : tolerance + 64;
  if (depth < 3 && (got & 0xFFFFFF) == 0) return false;
  for (int shift = 0; shift < 24; shift += 8) {
    if (std::abs(int(got >> shift & 255) - int(want >> shift & 255)) > allowed) return false;
  }
  return true;
}

std::string shell_quoted(const std::string& s) { return "'" + s + "'"; }

const std::string kCutter = std::string(KOVRUNE_BUILD_DIR) + "kovrune-cut";

// Runs kovrune-cut with the arguments; its exit code (-1 if it did not end normally). What it
// says on standard error goes to *message when asked for.
int run_cutter(const std::string& args, std::string* message = nullptr) {
  const std::string errors = "/tmp/kovrune-cutter-stderr-" + std::to_string(getpid());
  std::string command = kCutter + " " + args + " >/dev/null 2>" + (message ? errors : "/dev/null");
  int status = std::system(command.c_str());
  if (message) {
    std::ifstream in(errors);
    *message = std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(errors);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Starts kovrune-cut with the arguments and returns at once; its process number, or -1.
pid_t start_cutter(std::vector<std::string> args) {
  args.insert(args.begin(), kCutter);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, kCutter.c_str(), &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  return failed ? -1 : pid;
}

// What the game's start does with the folder (ending in "/") as the player's own library.
void game_start_in(const std::string& library) {
  const std::string own = game::gown;
  game::gown = library;
  game::finish_interrupted_work();
  game::gown = own;
}

using fixture::crlf_lines;
using fixture::read_bytes;

// A piece as the game draws it at home.
struct Placed {
  kit::Pixmap image;
  int left = 0;  // table position of the image's top-left corner
  int top = 0;
};

class CutterTest : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/kovrune-cutter-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    picture_ = root_ + "/picture.png";
    kit::Pixmap pixmap = kit::CreatePixmap(kPictureW, kPictureH);
    for (int y = 0; y < kPictureH; y++)
      for (int x = 0; x < kPictureW; x++) kit::WritePixel(pixmap, x, y, pattern(x, y));
    ASSERT_TRUE(kit::SavePixmapPNG(pixmap, picture_));
  }
  void TearDown() override { fs::remove_all(root_); }

  // Cuts the test picture 3 × 4 into root/jigsaws/name.
  std::string cut(const std::string& name, int seed) {
    std::string out = root_ + "/jigsaws/" + name;
    EXPECT_EQ(run_cutter(shell_quoted(picture_) + " " + shell_quoted(out) + " --rows 3 --cols 4 --seed " +
                         std::to_string(seed)),
              0);
    return out;
  }

  // The pieces of a cut folder placed at their homes; fails the test on a malformed pieces.txt.
  std::vector<Placed> place_pieces(const std::string& dir) {
    std::vector<std::string> lines = crlf_lines(dir + "/pieces.txt");
    std::vector<Placed> pieces(kRows * kCols + 1);
    EXPECT_EQ(lines.size(), size_t(4 + 2 * kRows * kCols + 3));
    if (lines.size() < size_t(4 + 2 * kRows * kCols)) return {};
    EXPECT_EQ(lines[0], "3");
    EXPECT_EQ(lines[1], "4");
    for (int k = 1; k <= kRows * kCols; k++) {
      Placed& p = pieces[k];
      p.image = kit::LoadPixmap(dir + "/" + std::to_string(k) + ".png");
      EXPECT_TRUE(p.image) << "piece " << k;
      if (!p.image) return {};
      p.left = std::stoi(lines[2 + 2 * k]) - p.image->width / 2;
      p.top = std::stoi(lines[3 + 2 * k]) - p.image->height / 2;
    }
    return pieces;
  }

  // Owner of each picture pixel: the piece number, 0 for none, -1 for more than one. Pixels a
  // piece paints outside the picture count as failures.
  std::vector<int> owners(const std::vector<Placed>& pieces) {
    std::vector<int> owner(kPictureW * kPictureH, 0);
    for (size_t k = 1; k < pieces.size(); k++) {
      const Placed& p = pieces[k];
      for (int y = 0; y < p.image->height; y++) {
        for (int x = 0; x < p.image->width; x++) {
          if ((kit::ReadPixel(p.image, x, y) & 0xFFFFFF) == 0) continue;
          int px = p.left + x - kLeft, py = p.top + y - kTop;
          bool inside = px >= 0 && py >= 0 && px < kPictureW && py < kPictureH;
          EXPECT_TRUE(inside) << "piece " << k << " paints outside the picture at " << px << "," << py;
          if (!inside) continue;
          int& o = owner[py * kPictureW + px];
          o = o == 0 ? int(k) : -1;
        }
      }
    }
    return owner;
  }

  std::string root_;
  std::string picture_;
};

TEST_F(CutterTest, PiecesSplitThePictureExactlyAndRebuildItAtTheirHomes) {
  std::vector<Placed> pieces = place_pieces(cut("grid", 5));
  ASSERT_FALSE(pieces.empty());
  std::vector<int> owner = owners(pieces);
  int unowned = 0, shared = 0, wrong = 0;
  for (int y = 0; y < kPictureH; y++) {
    for (int x = 0; x < kPictureW; x++) {
      int o = owner[y * kPictureW + x];
      if (o == 0) unowned++;
      if (o < 0) shared++;
      if (o <= 0) continue;
      const Placed& p = pieces[o];
      const uint32_t got = kit::ReadPixel(p.image, x + kLeft - p.left, y + kTop - p.top);
      if (!shows_picture(expected(x, y), got, depth_in_piece(owner, x, y), 0)) wrong++;
    }
  }
  EXPECT_EQ(unowned, 0) << "pixels in no piece";
  EXPECT_EQ(shared, 0) << "pixels in two pieces";
  EXPECT_EQ(wrong, 0) << "pixels not where the picture has them";
}

// A JPEG photograph is decoded right way up with its colours in place: the assembled pieces match
// ImageMagick's own decoding of the same file (within the rounding decoders differ by).
TEST_F(CutterTest, JpegPhotographsAreCutLikeOthers) {
  std::string jpeg = root_ + "/picture.jpg", decoded = root_ + "/decoded.png";
  ASSERT_EQ(std::system(("/usr/bin/convert " + shell_quoted(picture_) + " -quality 95 " + shell_quoted(jpeg) + " && " +
                         "/usr/bin/convert " + shell_quoted(jpeg) + " " + shell_quoted("PNG32:" + decoded))
                            .c_str()),
            0);
  kit::Pixmap reference = kit::LoadPixmap(decoded);
  ASSERT_TRUE(reference);
  std::string out = root_ + "/jigsaws/jpeg";
  ASSERT_EQ(run_cutter(shell_quoted(jpeg) + " " + shell_quoted(out) + " --rows 3 --cols 4"), 0);
  std::vector<Placed> pieces = place_pieces(out);
  ASSERT_FALSE(pieces.empty());
  std::vector<int> owner = owners(pieces);
  int far_off = 0;
  for (int y = 0; y < kPictureH; y++) {
    for (int x = 0; x < kPictureW; x++) {
      int o = owner[y * kPictureW + x];
      ASSERT_GT(o, 0) << x << "," << y;
      uint32_t got = kit::ReadPixel(pieces[o].image, x + kLeft - pieces[o].left, y + kTop - pieces[o].top);
      uint32_t want = kit::ReadPixel(reference, x, y);
      if (!shows_picture(want, got, depth_in_piece(owner, x, y), 3)) far_off++;
    }
  }
  EXPECT_EQ(far_off, 0);
}

// Along every inner edge, in the middle of it, exactly one of the two pieces reaches across the
// straight grid line (the tab) and the other gives way (the blank); no third piece is there.
TEST_F(CutterTest, EveryInnerEdgeHasATabOnOneSideAndTheBlankOnTheOther) {
  std::vector<Placed> pieces = place_pieces(cut("tabs", 9));
  ASSERT_FALSE(pieces.empty());
  std::vector<int> owner = owners(pieces);
  double cw = double(kPictureW) / kCols, ch = double(kPictureH) / kRows;
  double unit = std::min(cw, ch);
  struct Edge {
    int a, b;         // the pieces on either side (a left of or above b)
    bool vertical;    // the grid line between them runs down
    double line;      // its position
    double from, to;  // the middle stretch of the edge, where only its tab can be
  };
  std::vector<Edge> edges;
  for (int r = 0; r < kRows; r++)
    for (int c = 1; c < kCols; c++)
      edges.push_back({r * kCols + c, r * kCols + c + 1, true, c * cw, (r + 0.3) * ch, (r + 0.7) * ch});
  for (int r = 1; r < kRows; r++)
    for (int c = 0; c < kCols; c++)
      edges.push_back({(r - 1) * kCols + c + 1, r * kCols + c + 1, false, r * ch, (c + 0.3) * cw, (c + 0.7) * cw});
  for (const Edge& e : edges) {
    double reach_a = 0, reach_b = 0;  // how far each piece gets past the line
    for (int along = int(e.from); along < int(e.to); along++) {
      for (int across = int(e.line - 0.35 * unit); across < int(e.line + 0.35 * unit); across++) {
        int x = e.vertical ? across : along, y = e.vertical ? along : across;
        int o = owner[y * kPictureW + x];
        double centre = across + 0.5 - e.line;
        ASSERT_TRUE(o == e.a || o == e.b)
            << "pixel " << x << "," << y << " between " << e.a << " and " << e.b << " is " << o;
        if (o == e.a) reach_a = std::max(reach_a, centre);
        if (o == e.b) reach_b = std::max(reach_b, -centre);
      }
    }
    bool tab_a = reach_a > 0.15 * unit, tab_b = reach_b > 0.15 * unit;
    EXPECT_NE(tab_a, tab_b) << "edge between " << e.a << " and " << e.b << ": reach " << reach_a << " / " << reach_b;
  }
}

TEST_F(CutterTest, TheGameLoadsTheCutPuzzle) {
  fixture::reset_board();
  fixture::open_display();
  fixture::Library library;
  std::string dir = library.puzzle_dir("0100cut");
  fs::create_directories(library.root() + "jigsaws");
  ASSERT_EQ(run_cutter(shell_quoted(picture_) + " " + shell_quoted(dir) +
                       " --rows 3 --cols 4 --seed 2 --background 20,30,40"),
            0);
  std::vector<std::string> lines = crlf_lines(dir + "/pieces.txt");
  ASSERT_EQ(lines.size(), size_t(4 + 2 * 12 + 3));

  game::gname = "0100cut";
  ASSERT_TRUE(game::load_fixed("0100cut"));
  EXPECT_EQ(game::gnr, 3);
  EXPECT_EQ(game::gnc, 4);
  EXPECT_EQ(game::gtot, 12);
  for (int k = 1; k <= 12; k++) {
    EXPECT_EQ(game::gpiece[k].x0, std::stoi(lines[2 + 2 * k])) << k;
    EXPECT_EQ(game::gpiece[k].y0, std::stoi(lines[3 + 2 * k])) << k;
    kit::Pixmap image = kit::LoadPixmap(dir + "/" + std::to_string(k) + ".png");
    ASSERT_TRUE(image);
    EXPECT_EQ(game::gpiece[k].wd, image->width);
    EXPECT_EQ(game::gpiece[k].ht, image->height);
  }
  // Piece 6 is row 2, column 2: a neighbour on every side.
  EXPECT_EQ(game::gpiece[6].n, 2);
  EXPECT_EQ(game::gpiece[6].e, 7);
  EXPECT_EQ(game::gpiece[6].w, 5);
  EXPECT_EQ(game::gpiece[6].s, 10);
  EXPECT_EQ(game::gpiece[6].edge, 0);
  EXPECT_EQ(game::gpiece[12].e, 0);
  EXPECT_EQ(game::gpiece[12].s, 0);
  EXPECT_EQ(game::gpiece[12].edge, 1);
  EXPECT_EQ(game::gred, 20);
  EXPECT_EQ(game::green, 30);
  EXPECT_EQ(game::gblue, 40);
  EXPECT_EQ(game::gpic_w, 264);
  EXPECT_EQ(game::gpic_h, 198);

  // Drawn by the kit as the game draws them, every piece at home, the pieces show the picture
  // with no gap or shifted pixel, and nothing but the rim along the cuts.
  kit::SetClsColor(0, 0, 255);
  kit::Cls();
  kit::SetColor(255, 255, 255);
  kit::SetAlpha(1);
  kit::SetRotation(0);
  kit::SetScale(1, 1);
  kit::SetBlend(kit::ALPHABLEND);
  for (int k = 1; k <= 12; k++) kit::DrawImage(game::gpiece[k].img, game::gpiece[k].x0, game::gpiece[k].y0);
  kit::Pixmap screen = kit::GrabScreen();
  ASSERT_TRUE(screen);
  std::vector<Placed> pieces = place_pieces(dir);
  ASSERT_FALSE(pieces.empty());
  const std::vector<int> owner = owners(pieces);
  int wrong = 0;
  for (int y = 0; y < kPictureH; y++)
    for (int x = 0; x < kPictureW; x++)
      if (!shows_picture(expected(x, y), kit::ReadPixel(screen, kLeft + x, kTop + y), depth_in_piece(owner, x, y), 0))
        wrong++;
  EXPECT_EQ(wrong, 0) << "pixels of the assembled picture on the screen differ from the picture";
}

// On a picture of one colour the rim shows every piece's outline the same all round, so that it
// looks right at every quarter turn: a little darker on a light picture, a little lighter on a
// dark one, inside each piece only, and the pieces' characteristic colours stay the picture's.
TEST_F(CutterTest, TheRimRunsTheSameAllRoundEveryPiece) {
  struct Case {
    uint32_t colour;
    int sign;  // -1 darker, +1 lighter
  } cases[] = {{0xC8B496, -1}, {0x141923, +1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    const std::string plain = root_ + "/plain.png";
    ASSERT_TRUE(kit::SavePixmapPNG(fixture::solid_picture(kPictureW, kPictureH, c.colour), plain));
    const std::string dir = root_ + "/jigsaws/plain" + std::to_string(c.sign + 1);
    ASSERT_EQ(run_cutter(shell_quoted(plain) + " " + shell_quoted(dir) + " --rows 3 --cols 4 --seed 3"), 0);
    std::vector<Placed> pieces = place_pieces(dir);
    ASSERT_FALSE(pieces.empty());
    const std::vector<int> owner = owners(pieces);
    auto brightness = [](uint32_t px) {
      return (int(px >> 16 & 255) * 299 + int(px >> 8 & 255) * 587 + int(px & 255) * 114) / 1000;
    };
    const int base = brightness(c.colour);
    // The change of brightness on the outermost pixels, by the side the outline lies on.
    double change[4] = {}, count[4] = {};
    const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
    int deep_changed = 0;
    for (int y = 0; y < kPictureH; y++) {
      for (int x = 0; x < kPictureW; x++) {
        const int o = owner[y * kPictureW + x];
        ASSERT_GT(o, 0);
        const uint32_t got = kit::ReadPixel(pieces[o].image, x + kLeft - pieces[o].left, y + kTop - pieces[o].top);
        const int depth = depth_in_piece(owner, x, y);
        if (depth == 3 && (got & 0xFFFFFF) != c.colour) deep_changed++;
        if (depth != 1) continue;
        for (int side = 0; side < 4; side++) {
          const int nx = x + dx[side], ny = y + dy[side];
          const bool out = nx < 0 || ny < 0 || nx >= kPictureW || ny >= kPictureH || owner[ny * kPictureW + nx] != o;
          if (!out) continue;
          change[side] += brightness(got) - base;
          count[side] += 1;
        }
      }
    }
    EXPECT_EQ(deep_changed, 0) << "pixels inside the pieces changed";
    double least = 1e9, most = 0;
    for (int side = 0; side < 4; side++) {
      ASSERT_GT(count[side], 0);
      const double mean = change[side] / count[side] * c.sign;
      least = std::min(least, mean);
      most = std::max(most, mean);
    }
    EXPECT_GE(least, 10) << "the rim hardly shows";
    EXPECT_LE(most, 60) << "the rim is loud";
    EXPECT_LE(most, least * 1.2) << "the rim differs from side to side";

    fixture::reset_board();
    fixture::open_display();
    fixture::Library library;
    fs::rename(dir, library.puzzle_dir("0200plain"));
    ASSERT_TRUE(game::load_fixed("0200plain"));
    for (int k = 1; k <= game::gtot; k++) {
      EXPECT_EQ(uint32_t(game::gpiece[k].r << 16 | game::gpiece[k].g << 8 | game::gpiece[k].b), c.colour) << k;
      EXPECT_LT(game::gpiece[k].complexity, 4.0f) << k;
    }
  }
}

TEST_F(CutterTest, TheSameSeedGivesTheSameBytesAndAnotherSeedAnotherCut) {
  std::string a = cut("a", 42), b = cut("b", 42), c = cut("c", 43);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(a)) names.push_back(entry.path().filename().string());
  ASSERT_EQ(names.size(), size_t(12 + 3));  // the pieces, pieces.txt, tn.png and source.txt
  bool any_differs = false;
  for (const std::string& name : names) {
    const std::string first = read_bytes(fs::path(a) / name);
    EXPECT_EQ(first, read_bytes(fs::path(b) / name)) << name;
    if (first != read_bytes(fs::path(c) / name)) any_differs = true;
  }
  EXPECT_TRUE(any_differs);
}

// kovrune-cut cuts the library the game ships: its pictures are the bytes zlib's highest level
// makes of their pixels, as small as the encoder writes them, and no smaller than at level 5.
TEST_F(CutterTest, TheCommandLineWritesItsPicturesAtTheHighestCompression) {
  const std::string dir = cut("small", 7);
  const std::string again = root_ + "/again.png";
  size_t written = 0, at_level_5 = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".png") continue;
    const kit::Pixmap pixels = kit::LoadPixmap(entry.path().string());
    ASSERT_TRUE(pixels) << entry.path();
    ASSERT_TRUE(kit::SavePixmapPNG(pixels, again, 9));
    EXPECT_TRUE(read_bytes(entry.path().string()) == read_bytes(again)) << entry.path().filename();
    written += fs::file_size(entry.path());
    ASSERT_TRUE(kit::SavePixmapPNG(pixels, again, 5));
    at_level_5 += fs::file_size(again);
  }
  EXPECT_LT(written, at_level_5);
}

TEST_F(CutterTest, BadRequestsFailAndLeaveNothingBehind) {
  std::string tiny = root_ + "/tiny.png";
  ASSERT_TRUE(kit::SavePixmapPNG(kit::CreatePixmap(10, 10, 0xFF808080u), tiny));
  std::string not_a_picture = root_ + "/notes.png";
  std::ofstream(not_a_picture) << "not a picture\n";
  std::string cut_short = root_ + "/cut-short.jpg";
  std::string whole = read_bytes(std::string(KOVRUNE_SOURCE_DIR) + "art/photos/red-crab.jpg");
  ASSERT_GT(whole.size(), 20000u);
  std::ofstream(cut_short, std::ios::binary) << whole.substr(0, whole.size() / 2);
  // A whole small JPEG whose header claims 4000 x 3000 pixels: its data ends at its end-of-image
  // marker long before the picture does.
  std::string claims_more = root_ + "/claims-more.jpg";
  std::ofstream(claims_more, std::ios::binary) << fixture::forged_jpeg(whole, 4000, 3000);
  struct Case {
    const char* what;
    std::string photo;
    std::string count;
  };
  const Case cases[] = {
      {"missing photograph", root_ + "/missing.jpg", "--rows 3 --cols 4"},
      {"unreadable photograph", not_a_picture, "--rows 3 --cols 4"},
      {"JPEG photograph cut short", cut_short, "--rows 3 --cols 4"},
      {"JPEG photograph claiming more than its data holds", claims_more, "--rows 3 --cols 4"},
      {"no pieces", picture_, "--pieces 0"},
      {"too many pieces", picture_, "--pieces 301"},
      {"no rows", picture_, "--rows 0 --cols 4"},
      {"too many by rows and columns", picture_, "--rows 20 --cols 16"},
      {"pieces too small for the picture", tiny, "--pieces 300"},
  };
  std::string parent = root_ + "/out";
  fs::create_directories(parent);
  for (const Case& c : cases) {
    std::string out = parent + "/puzzle";
    EXPECT_NE(run_cutter(shell_quoted(c.photo) + " " + shell_quoted(out) + " " + c.count), 0) << c.what;
    EXPECT_TRUE(fs::is_empty(parent)) << c.what << ": something was left in the output's folder";
  }
}

// A puzzle named like one of the game's own files in the save folder would have its saved jigsaw
// take that file's place: the cutter refuses such a name, says why, and writes nothing.
TEST_F(CutterTest, NamesOfTheGamesOwnFilesAreRefused) {
  const std::string parent = root_ + "/out";
  fs::create_directories(parent);
  for (const std::string name : {"working_on", "prefer", "refresh", "commit"}) {
    std::string message;
    EXPECT_EQ(
        run_cutter(shell_quoted(picture_) + " " + shell_quoted(parent + "/" + name) + " --rows 3 --cols 4", &message),
        1)
        << name;
    EXPECT_NE(message.find("cannot be named " + name), std::string::npos) << message;
    EXPECT_TRUE(fs::is_empty(parent)) << name;
  }
}

// A photograph beyond 100 megapixels, or wider or taller than 32768 pixels, is refused from its
// header with the reason, in every format the cutter reads.
TEST_F(CutterTest, PhotographsBeyondTheLimitAreRefusedFromTheirHeaders) {
  const std::string small = root_ + "/small.jpg";
  ASSERT_EQ(std::system(("/usr/bin/convert -size 16x16 xc:gray " + shell_quoted(small)).c_str()), 0);
  const struct {
    const char* name;
    std::string bytes;
    const char* size;
  } cases[] = {
      {"over.png", fixture::forged_png(10001, 10000), "10001 x 10000"},
      {"wide.png", fixture::forged_png(32769, 100), "32769 x 100"},
      {"over.bmp", fixture::forged_bmp(40, 10000, -10001), "10000 x 10001"},
      {"core.bmp", fixture::forged_bmp(12, 40000, 3000), "40000 x 3000"},
      {"over.jpg", fixture::forged_jpeg(read_bytes(small), 20000, 5001), "20000 x 5001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string photo = root_ + "/" + c.name;
    std::ofstream(photo, std::ios::binary) << c.bytes;
    std::string message;
    EXPECT_NE(run_cutter(shell_quoted(photo) + " " + shell_quoted(root_ + "/out") + " --rows 3 --cols 4", &message), 0);
    EXPECT_NE(message.find(photo + " is " + c.size +
                           " pixels; the cutter takes at most 100 megapixels and 32768 pixels a side"),
              std::string::npos)
        << message;
    EXPECT_FALSE(fs::exists(root_ + "/out"));
  }
}

// A file is never walked further than its picture can need: a picture's header followed by
// gigabytes of zeros, or a whole picture with such a tail, is refused at once, naming both sizes.
// A tail within what the picture can need is refused as damaged at the first bytes that are not
// the picture's, not after walking it to its end.
TEST_F(CutterTest, FilesLongerThanTheirPictureCanNeedAreRefusedAtOnce) {
  const std::string jpeg = root_ + "/picture.jpg";
  ASSERT_EQ(std::system(("/usr/bin/convert " + shell_quoted(picture_) + " " + shell_quoted(jpeg)).c_str()), 0);
  const std::string png_bytes = read_bytes(picture_), jpeg_bytes = read_bytes(jpeg);
  const std::string too_long = " long, more than a photograph of 200 x 150 pixels can need (64.5 MB)";
  const struct {
    const char* name;
    std::string bytes;
    uintmax_t length;
    std::string told;
  } cases[] = {
      {"header.png", fixture::forged_png(200, 150), uintmax_t{20} << 30, "is 20.0 GB" + too_long},
      {"whole.png", png_bytes, uintmax_t{20} << 30, "is 20.0 GB" + too_long},
      {"header.jpg", fixture::jpeg_headers(jpeg_bytes), uintmax_t{20} << 30, "is 20.0 GB" + too_long},
      {"whole.jpg", jpeg_bytes, uintmax_t{20} << 30, "is 20.0 GB" + too_long},
      {"whole.bmp", fixture::forged_bmp(40, 200, 150), uintmax_t{20} << 30, "is 20.0 GB" + too_long},
      {"zeros.png", fixture::forged_png(200, 150), uintmax_t{60} << 20, "cannot read the photograph"},
      {"zeros.jpg", fixture::jpeg_headers(jpeg_bytes), uintmax_t{60} << 20, "the file ends before the picture does"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string photo = root_ + "/" + c.name;
    std::ofstream(photo, std::ios::binary) << c.bytes;
    fs::resize_file(photo, c.length);  // sparse: nothing is written
    const std::string errors = root_ + "/errors";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(("timeout 20 " + kCutter + " " + shell_quoted(photo) + " " +
                                    shell_quoted(root_ + "/out") + " --rows 2 --cols 2 2>" + shell_quoted(errors))
                                       .c_str());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took.count(), 2.0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
    const std::string message = read_bytes(errors);
    EXPECT_NE(message.find(c.told), std::string::npos) << message;
    EXPECT_FALSE(fs::exists(root_ + "/out"));
    fs::remove(photo);
  }
}

// A cut stopped at any moment fails with the reason and leaves nothing behind: the cut is stopped
// at each of the looks it takes at whether to go on, one after another, until it gets through.
// The looks come throughout the work, and how far it has come only grows.
TEST_F(CutterTest, ACutStoppedAtAnyOfItsLooksLeavesNothing) {
  const std::string parent = root_ + "/out";
  fs::create_directories(parent);
  cut::CutOptions options;
  options.photo = picture_;
  options.out = parent + "/puzzle";
  options.rows = 3;
  options.cols = 4;
  int stopped_at = 0;
  for (int stop_at = 1;; ++stop_at) {
    SCOPED_TRACE(stop_at);
    ASSERT_LT(stop_at, 1000) << "the cut never got through";
    int looks = 0;
    double last = 0;
    options.progress = [&](double done) {
      EXPECT_GE(done, last) << "the progress went back";
      last = done;
      return ++looks < stop_at;
    };
    std::string summary, error;
    if (cut::cut_puzzle(options, summary, error)) {
      EXPECT_EQ(looks, stop_at - 1);
      EXPECT_EQ(last, 1.0);
      break;
    }
    stopped_at = stop_at;
    EXPECT_EQ(error, "interrupted; nothing was written");
    EXPECT_TRUE(fs::is_empty(parent)) << "something was left behind";
  }
  EXPECT_GE(stopped_at, kRows * kCols + 3) << "too few looks: at least one before every piece";
}

// The decoders look at whether to go on all through their long steps: a progressive JPEG's scans,
// every one read before its first row comes out, and a PNG's rows, a block of the file at a time.
// So a quit stops a cut of the largest photograph within a few milliseconds.
TEST_F(CutterTest, TheDecodersLookAtWhetherToGoOnAllThroughTheirWork) {
  const std::string noise = root_ + "/noise";
  for (const char* kind : {"progressive.jpg", "plain.png"}) {
    SCOPED_TRACE(kind);
    const std::string photo = noise + kind;
    const std::string interlace = std::string(kind) == "progressive.jpg" ? " -interlace JPEG -quality 95" : "";
    ASSERT_EQ(
        std::system(
            ("/usr/bin/convert -size 2000x1500 xc:gray +noise Random" + interlace + " " + shell_quoted(photo)).c_str()),
        0);
    std::vector<double> looks;
    std::string error;
    const kit::Pixmap picture = cut::load_photo(photo, error, [&](double done) {
      looks.push_back(done);
      return true;
    });
    ASSERT_TRUE(picture) << error;
    ASSERT_GE(looks.size(), 10u);
    EXPECT_LT(looks.front(), 0.1) << "the first look came after the decoder had read the photograph";
    double widest = 0;
    for (size_t i = 1; i < looks.size(); ++i) widest = std::max(widest, looks[i] - looks[i - 1]);
    EXPECT_LT(widest, 0.1) << "a tenth of the photograph was decoded without a look";
  }
}

// What the cutter says when it cannot cut: the real reason, never a hang. A named pipe given as
// the photograph is refused at once; a home the player cannot write in is told as such; a
// picture whose header says it has no pixels is empty or damaged; an empty output name is no
// request to cut into the player's own library.
TEST_F(CutterTest, RefusalsTellTheRealReasonAtOnce) {
  const std::string pipe = root_ + "/pipe.jpg";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const std::string nothing = root_ + "/nothing.png";
  std::ofstream(nothing, std::ios::binary) << fixture::forged_png(0, 0);
  // A home that cannot be written in, as the player (root writes anywhere).
  const std::string home = root_ + "/home";
  fs::create_directories(home);
  chmod(home.c_str(), 0555);
  chmod(root_.c_str(), 0755);
  const std::string player = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  const std::string own = "env -u XDG_DATA_HOME HOME=" + shell_quoted(home) + " ";
  const struct {
    const char* what;
    std::string command;
    int status;
    std::string told;
  } cases[] = {
      {"a named pipe", kCutter + " " + shell_quoted(pipe) + " " + shell_quoted(root_ + "/out") + " --rows 2 --cols 2",
       1, pipe + " is not a plain file"},
      {"a picture of 0 x 0", kCutter + " " + shell_quoted(nothing) + " " + shell_quoted(root_ + "/out"), 1,
       "the photograph " + nothing + " is empty or damaged: its header says 0 x 0 pixels"},
      {"an empty output name", own + kCutter + " " + shell_quoted(picture_) + " ''", 2,
       "the output folder's name is empty"},
      {"a home that cannot be written in", player + own + kCutter + " " + shell_quoted(picture_), 1,
       "cannot make the folder " + home + "/.local/share/kovrune/jigsaws/ (Permission denied)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string errors = root_ + "/errors";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(("timeout 10 " + c.command + " 2>" + shell_quoted(errors)).c_str());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_LT(took.count(), 1.0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.status);
    const std::string message = read_bytes(errors);
    EXPECT_NE(message.find(c.told), std::string::npos) << message;
    EXPECT_FALSE(fs::exists(root_ + "/out"));
    EXPECT_TRUE(fs::is_empty(home));
  }
}

// Every file and link under root, by its path, with its size and a hash of its bytes, or its
// target.
std::map<std::string, std::string> tree(const std::string& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string path = entry.path().string();
    if (entry.is_symlink()) {
      files[path] = "-> " + fs::read_symlink(entry.path()).string();
    } else {
      const std::string bytes = entry.is_regular_file() ? read_bytes(entry.path()) : "";
      files[path] = entry.is_regular_file() ? std::to_string(bytes.size()) + " bytes, hash " +
                                                  std::to_string(std::hash<std::string>{}(bytes))
                                            : "(folder)";
    }
  }
  return files;
}

// --force replaces what an earlier cut made and nothing else: each refusal leaves every file
// where it was and says why.
// Given only a picture, the cutter makes about 96 pieces in the player's own library, under the
// picture's name and the first number no puzzle there or in the game's data folder uses.
TEST_F(CutterTest, OnlyAPictureGoesToTheOwnLibrary) {
  const struct {
    std::string environment;
    std::string library;
  } cases[] = {
      {"XDG_DATA_HOME=" + shell_quoted(root_ + "/xdg"), root_ + "/xdg/kovrune/jigsaws/"},
      {"env -u XDG_DATA_HOME HOME=" + shell_quoted(root_ + "/home"), root_ + "/home/.local/share/kovrune/jigsaws/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.library);
    for (const char* name : {"0001picture", "0002picture"}) {
      ASSERT_EQ(std::system((c.environment + " " + kCutter + " " + shell_quoted(picture_) + " --quiet").c_str()), 0);
      const std::vector<std::string> lines = crlf_lines(c.library + name + "/pieces.txt");
      ASSERT_GE(lines.size(), 2u) << name;
      const int pieces = std::stoi(lines[0]) * std::stoi(lines[1]);
      EXPECT_GE(pieces, 80);
      EXPECT_LE(pieces, 110);
    }
  }
}

TEST_F(CutterTest, ForceReplacesOnlyAnEarlierCut) {
  const std::string photos = root_ + "/photos";
  const std::string holiday = photos + "/holiday.png";
  fs::create_directories(photos);
  fs::copy_file(picture_, holiday);
  std::ofstream(photos + "/notes.txt") << "mine\n";
  const std::string earlier = cut("earlier", 1);
  const std::string foreign = cut("foreign", 1);
  std::ofstream(foreign + "/mine.txt") << "keep me\n";
  const std::string nested = cut("nested", 1);
  fs::create_directory(nested + "/more");
  const std::string bare = root_ + "/jigsaws/bare";
  fs::create_directories(bare);
  fs::copy_file(picture_, bare + "/1.png");
  struct Case {
    const char* what;
    std::string photo;
    std::string out;
    const char* why;  // in the message
    const char* force = " --force";
  };
  const Case refusals[] = {
      {"an earlier cut, without --force", picture_, earlier, "not empty", ""},
      {"a puzzle folder with a file a cut does not write", picture_, foreign, "mine.txt"},
      {"a puzzle folder with a subfolder", picture_, nested, "more"},
      {"a folder of pictures without pieces.txt", picture_, bare, "no pieces.txt"},
      {"the photograph's own folder", holiday, photos, "photograph"},
      {"an ancestor of the photograph", holiday, root_, "photograph"},
      {"a puzzle folder whose thumbnail is the photograph", earlier + "/tn.png", earlier, "photograph"},
  };
  for (const Case& c : refusals) {
    SCOPED_TRACE(c.what);
    const auto before = tree(root_);
    std::string message;
    EXPECT_EQ(run_cutter(shell_quoted(c.photo) + " " + shell_quoted(c.out) + " --rows 2 --cols 2" + c.force, &message),
              1);
    EXPECT_EQ(tree(root_), before) << "a file was removed, changed or added";
    EXPECT_NE(message.find(c.why), std::string::npos) << message;
  }

  // An earlier cut of 3 × 4 is replaced whole by one of 2 × 2: no piece of the old one is left,
  // and nothing but the puzzle is left beside it.
  EXPECT_EQ(run_cutter(shell_quoted(picture_) + " " + shell_quoted(earlier) + " --rows 2 --cols 2 --force"), 0);
  EXPECT_EQ(crlf_lines(earlier + "/pieces.txt").at(0), "2");
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(earlier)) names.insert(entry.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"1.png", "2.png", "3.png", "4.png", "pieces.txt", "source.txt", "tn.png"}));
  names.clear();
  for (const auto& entry : fs::directory_iterator(root_ + "/jigsaws")) names.insert(entry.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"bare", "earlier", "foreign", "nested"}));
}

// A cut stopped by SIGTERM removes its hidden work folder itself; one killed outright leaves it,
// and the game's next start removes it (the next cut beside it does too), but no folder that only
// bears such a name.
TEST_F(CutterTest, AnInterruptedCutLeavesNoWorkFolderBehind) {
  // A picture big enough that writing its 300 pieces takes a while.
  const std::string big = root_ + "/big.png";
  kit::Pixmap pixmap = kit::CreatePixmap(760, 560);
  for (int y = 0; y < 560; y++)
    for (int x = 0; x < 760; x++) kit::WritePixel(pixmap, x, y, pattern(x % 200, y % 150));
  ASSERT_TRUE(kit::SavePixmapPNG(pixmap, big));
  const std::string library = root_ + "/library";
  fs::create_directories(library);
  const std::string out = library + "/big";

  for (int signal : {SIGTERM, SIGKILL}) {
    SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGKILL");
    int status = 0;
    std::string work;
    // Killed once its first pieces are written; a cut that outran the test is tried again.
    bool mid_cut = false;
    for (int attempt = 0; attempt < 5 && !mid_cut; attempt++) {
      const pid_t pid = start_cutter({big, out, "--pieces", "300", "--quiet"});
      ASSERT_GT(pid, 0);
      work = library + "/.big.cutting-" + std::to_string(pid);
      for (int waited = 0; waited < 100000 && !fs::exists(work + "/2.png"); waited++) usleep(100);
      mid_cut = fs::exists(work + "/2.png");
      kill(pid, signal);
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      if (!WIFSIGNALED(status)) mid_cut = false;
      if (!mid_cut) fs::remove_all(out);
    }
    ASSERT_TRUE(mid_cut) << "every cut ended before the test could stop it";
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_FALSE(fs::exists(out));
    if (signal == SIGTERM) {
      EXPECT_TRUE(fs::is_empty(library)) << "the work folder was left";
    } else {
      // A killed cut cannot clean up; in the player's own library the game's next start does.
      EXPECT_TRUE(fs::exists(work));
      game_start_in(library + "/");
      EXPECT_TRUE(fs::is_empty(library)) << "the work folder was left";
    }
  }
  // Folders named as a cut's work folders of a process that is gone, but not made by a cut: a
  // look-alike holding a piece picture and a player's backup. The next cut leaves them whole.
  const pid_t gone = start_cutter({"--help"});
  ASSERT_GT(gone, 0);
  int gone_status = 0;
  ASSERT_EQ(waitpid(gone, &gone_status, 0), gone);
  const std::string look_alike = library + "/.small.cutting-" + std::to_string(gone);
  const std::string backup = library + "/.big.replaced-" + std::to_string(gone);
  fs::create_directories(look_alike);
  fs::copy_file(picture_, look_alike + "/1.png");
  fs::create_directories(backup);
  std::ofstream(backup + "/pieces.txt") << "3\n4\n";
  std::ofstream(backup + "/notes.txt") << "mine\n";
  const auto kept = tree(look_alike), kept_backup = tree(backup);

  EXPECT_EQ(run_cutter(shell_quoted(picture_) + " " + shell_quoted(library + "/small") + " --rows 2 --cols 2"), 0);
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(library)) left.insert(entry.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{"small", fs::path(look_alike).filename(), fs::path(backup).filename()}));
  EXPECT_EQ(tree(look_alike), kept);
  EXPECT_EQ(tree(backup), kept_backup);
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(library + "/small")) names.insert(entry.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"1.png", "2.png", "3.png", "4.png", "pieces.txt", "source.txt", "tn.png"}));
}

// A cut's work folder is live while its cut holds the lock on the stamp in it, whatever process
// number its name bears: a cut in another process namespace sharing the folder (a container)
// bears a number that means nothing here. A stamped folder whose lock can be taken is stale and
// goes, at the next cut beside it and at the game's next start; a stamp that is a link is no
// stamp. The process number alone made a live cut's folder look stale, and a linked stamp was
// taken for a stamp.
TEST_F(CutterTest, AWorkFolderStaysWhileItsCutHoldsItsLockWhateverItsProcessNumber) {
  const pid_t gone = start_cutter({"--help"});  // a process number no process bears now
  ASSERT_GT(gone, 0);
  int status = 0;
  ASSERT_EQ(waitpid(gone, &status, 0), gone);
  const std::string library = root_ + "/library";
  const std::string number = std::to_string(gone);
  const auto work_folder = [&](const std::string& name) {
    const std::string folder = library + "/." + name + ".cutting-" + number;
    fs::create_directories(folder);
    fs::copy_file(picture_, folder + "/1.png");
    return folder;
  };
  const auto stamp = [](const std::string& folder) {
    std::ofstream(folder + "/.kovrune-cut-work") << "a work folder of kovrune-cut\n";
  };
  const std::string live = work_folder("live"), linked = work_folder("linked");
  stamp(live);
  stamp(root_);  // a stamp elsewhere, that nothing locks
  fs::create_symlink(root_ + "/.kovrune-cut-work", linked + "/.kovrune-cut-work");
  auto cut_at_work = std::make_unique<fixture::HeldLock>(live + "/.kovrune-cut-work");  // a live cut's lock
  ASSERT_TRUE(cut_at_work->held());
  const auto live_files = tree(live), linked_files = tree(linked);

  for (const bool at_start : {false, true}) {
    SCOPED_TRACE(at_start ? "the game's start" : "the next cut");
    const std::string stale = work_folder(at_start ? "stale2" : "stale1");
    stamp(stale);
    if (at_start) {
      game_start_in(library + "/");
    } else {
      EXPECT_EQ(run_cutter(shell_quoted(picture_) + " " + shell_quoted(library + "/small") + " --rows 2 --cols 2"), 0);
    }
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_EQ(tree(live), live_files);
    EXPECT_EQ(tree(linked), linked_files);
  }
  cut_at_work.reset();
  // Its cut gone, the live folder is stale too; the one with a linked stamp is never the game's.
  game_start_in(library + "/");
  EXPECT_FALSE(fs::exists(live));
  EXPECT_EQ(tree(linked), linked_files);
}

}  // namespace
