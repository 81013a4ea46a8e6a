// The library the game ships, as the build cut it from art/puzzles.txt: every puzzle of the list
// is in the data folder with the grid the list gives, every piece picture is there, the pieces at
// their homes cover the assembled picture whole (no pixel in two pieces, no hole), and the
// thumbnail has its size. Every photograph the list cuts is credited with its author and licence,
// in the data folder's CREDITS.txt and in the table the Debian package's copyright file is made
// from.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "model/puzzle_format.h"
#include "support/file_bytes.h"
#include "support/table_data.h"

namespace {

const std::string kSource = KOVRUNE_SOURCE_DIR;

struct ListedPuzzle {
  std::string name;
  std::string photo;
  int rows = 0;
  int cols = 0;
};

// The lines of art/puzzles.txt: name, photograph, rows, columns (the seed is left out).
std::vector<ListedPuzzle> listed_puzzles(const std::string& text) {
  std::vector<ListedPuzzle> puzzles;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    ListedPuzzle p;
    if (fields >> p.name >> p.photo >> p.rows >> p.cols) puzzles.push_back(p);
  }
  return puzzles;
}

std::vector<ListedPuzzle> shipped_list() { return listed_puzzles(fixture::read_bytes(kSource + "art/puzzles.txt")); }

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// What is wrong with the photograph's entry in CREDITS.txt, empty when nothing is. An entry is
// the photograph's file name alone on a line, then indented lines up to an empty one.
std::string credits_text_problem(const std::string& credits, const std::string& photo) {
  std::istringstream lines(credits);
  std::string line;
  while (std::getline(lines, line) && trimmed(line) != photo) {
  }
  if (!lines) return photo + " has no entry in CREDITS.txt";
  std::string author, licence;
  while (std::getline(lines, line) && !trimmed(line).empty()) {
    const std::string field = trimmed(line);
    if (field.rfind("Author:", 0) == 0) author = trimmed(field.substr(7));
    if (field.rfind("Licence:", 0) == 0) licence = trimmed(field.substr(8));
  }
  if (author.empty()) return "the entry of " + photo + " in CREDITS.txt names no author";
  if (licence.empty()) return "the entry of " + photo + " in CREDITS.txt names no licence";
  return "";
}

// What is wrong with the photograph's row in the Markdown table of art/photos/CREDITS.md
// (file, package, path in the package, author, licence), empty when nothing is.
std::string credits_table_problem(const std::string& table, const std::string& photo) {
  std::istringstream lines(table);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> cells;
    std::istringstream row(trimmed(line));
    for (std::string cell; std::getline(row, cell, '|');) cells.push_back(trimmed(cell));
    // A row reads "| a | b |": an empty cell before the first bar.
    if (cells.size() < 2 || !cells[0].empty() || cells[1] != photo) continue;
    if (cells.size() < 6 || cells[4].empty()) return "the row of " + photo + " in CREDITS.md names no author";
    if (cells[5].empty()) return "the row of " + photo + " in CREDITS.md names no licence";
    return "";
  }
  return photo + " has no row in CREDITS.md";
}

TEST(ShippedCredits, TheChecksFindAMissingEntryAndAnEntryWithoutLicence) {
  const std::string text =
      "a.jpg\n    pkg: /a.jpg\n    Author: Ann\n    Licence: CC0 1.0\n\n"
      "b.jpg\n    pkg: /b.jpg\n    Author: Bob\n    Licence:\n\n"
      "c.jpg\n    pkg: /c.jpg\n    Licence: GPL-2+\n";
  const std::string table =
      "| file | package | path | author | licence |\n"
      "|---|---|---|---|---|\n"
      "| a.jpg | pkg | /a.jpg | Ann | CC0-1.0 |\n"
      "| b.jpg | pkg | /b.jpg | Bob |  |\n"
      "| c.jpg | pkg | /c.jpg |  | GPL-2+ |\n";
  const struct {
    const char* photo;
    bool text_fine;
    bool table_fine;
  } cases[] = {{"a.jpg", true, true}, {"b.jpg", false, false}, {"c.jpg", false, false}, {"d.jpg", false, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(credits_text_problem(text, c.photo).empty(), c.text_fine) << c.photo;
    EXPECT_EQ(credits_table_problem(table, c.photo).empty(), c.table_fine) << c.photo;
  }
}

TEST(ShippedCredits, EveryPhotographTheListCutsIsCreditedWithItsAuthorAndLicence) {
  const std::string credits = fixture::read_bytes(fixture::data_folder() + "CREDITS.txt");
  const std::string table = fixture::read_bytes(kSource + "art/photos/CREDITS.md");
  ASSERT_FALSE(credits.empty());
  ASSERT_FALSE(table.empty());
  std::set<std::string> photos;
  for (const ListedPuzzle& p : shipped_list()) photos.insert(p.photo);
  EXPECT_GE(photos.size(), 40u);
  for (const std::string& photo : photos) {
    EXPECT_EQ(credits_text_problem(credits, photo), "");
    EXPECT_EQ(credits_table_problem(table, photo), "");
  }
  // The Debian package's copyright file is made from the table; the script refuses credits it
  // cannot read whole (a row without a licence, a licence without its text).
  const std::string script = "python3 " + kSource + "scripts/debian_copyright.py " + kSource + " >/dev/null";
  EXPECT_EQ(std::system(script.c_str()), 0) << script;
}

// What is wrong with the puzzle folder as the build cut it, empty when nothing is: the grid of
// the list, every piece picture, the pieces at their homes covering one rectangle of the table
// once, and the thumbnail of its size.
std::string puzzle_problem(const std::string& folder, const ListedPuzzle& listed) {
  game::puzzle_cut cut;
  std::string problem;
  if (!game::read_cut(folder + "/" + game::kPiecesFile, cut, problem)) return problem;
  if (cut.rows != listed.rows || cut.cols != listed.cols) {
    return "cut " + std::to_string(cut.rows) + " x " + std::to_string(cut.cols) + ", listed " +
           std::to_string(listed.rows) + " x " + std::to_string(listed.cols);
  }
  std::vector<uint8_t> cover(size_t(game::kTableWidth) * game::kTableHeight, 0);
  uint8_t* covered = cover.data();
  int left = game::kTableWidth, top = game::kTableHeight, right = -1, bottom = -1;
  for (int k = 1; k <= cut.rows * cut.cols; ++k) {
    const kit::Pixmap piece = kit::LoadPixmap(folder + "/" + game::piece_file(k));
    if (!piece) return "no picture of piece " + std::to_string(k);
    // Plain pointers: the test code is built without optimisation and walks millions of pixels.
    const int width = piece->width, height = piece->height;
    const uint32_t* pixel = piece->pixels.data();
    const int x0 = cut.home_x[k] - width / 2, y0 = cut.home_y[k] - height / 2;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x, ++pixel) {
        if ((*pixel & 0xFFFFFF) == 0) continue;  // black: not the piece
        const int tx = x0 + x, ty = y0 + y;
        if (tx < 0 || ty < 0 || tx >= game::kTableWidth || ty >= game::kTableHeight) {
          return "piece " + std::to_string(k) + " lies off the table";
        }
        if (++covered[ty * game::kTableWidth + tx] > 1) {
          return "piece " + std::to_string(k) + " overlaps another at " + std::to_string(tx) + "," + std::to_string(ty);
        }
        if (tx < left) left = tx;
        if (tx > right) right = tx;
        if (ty < top) top = ty;
        if (ty > bottom) bottom = ty;
      }
    }
  }
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      if (covered[y * game::kTableWidth + x] == 0) {
        return "a hole at " + std::to_string(x) + "," + std::to_string(y);
      }
    }
  }
  int64_t width = 0, height = 0;
  if (!kit::PictureSize(folder + "/" + game::kThumbFile, width, height) ||
      !kit::LoadPixmap(folder + "/" + game::kThumbFile)) {
    return "no thumbnail";
  }
  if (width != game::kThumbWidth || height != game::kThumbHeight) return "a thumbnail of the wrong size";
  return "";
}

TEST(ShippedPuzzles, EveryListedPuzzleIsCutWholeWithItsThumbnail) {
  const std::vector<ListedPuzzle> listed = shipped_list();
  ASSERT_GE(listed.size(), 150u);
  const auto start = std::chrono::steady_clock::now();
  int pieces = 0;
  for (const ListedPuzzle& p : listed) {
    EXPECT_EQ(puzzle_problem(fixture::data_folder() + "jigsaws/" + p.name, p), "") << p.name;
    pieces += p.rows * p.cols;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::cout << listed.size() << " puzzles, " << pieces << " pieces checked in " << seconds << " s\n";
}

// A hole or an overlap in a cut is found: a 1 x 2 puzzle whose second piece is moved off its
// place by one pixel, to the right (a gap and an overlap) and away (a hole).
TEST(ShippedPuzzles, TheCheckFindsAHoleAndAnOverlap) {
  const std::string folder = ::testing::TempDir() + "shipped_puzzles_check";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const ListedPuzzle listed = {"check", "none.jpg", 1, 2};
  ASSERT_TRUE(kit::SavePixmapPNG(kit::CreatePixmap(game::kThumbWidth, game::kThumbHeight, 0xFF808080u),
                                 folder + "/" + game::kThumbFile));
  for (int k = 1; k <= 2; ++k) {
    kit::Pixmap piece = kit::CreatePixmap(12, 10, 0xFF000000u);  // a black rim of one pixel
    for (int y = 1; y < 9; ++y)
      for (int x = 1; x < 11; ++x) kit::WritePixel(piece, x, y, 0xFF204060u);
    ASSERT_TRUE(kit::SavePixmapPNG(piece, folder + "/" + game::piece_file(k)));
  }
  const struct {
    int second_x;
    bool whole;
  } cases[] = {{110, true}, {111, false}, {109, false}};
  for (const auto& c : cases) {
    game::puzzle_cut cut;
    cut.rows = 1;
    cut.cols = 2;
    cut.home_x = {0, 100, c.second_x};
    cut.home_y = {0, 100, 100};
    ASSERT_TRUE(game::write_cut(folder + "/" + game::kPiecesFile, cut));
    EXPECT_EQ(puzzle_problem(folder, listed).empty(), c.whole) << c.second_x << ": " << puzzle_problem(folder, listed);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
