// Small puzzle folders for tests. A Library is a temporary library root (with its "jigsaws/"
// folder and a save folder) that game::gdata and game::gsave_dir point at while it lives, and
// game::gown at a folder for the player's own puzzles inside it, not made yet; puzzles
// of rows × cols plain rectangular pieces are written into it with add_puzzle.
//
//   #include "support/puzzle_fixture.h"
//   fixture::reset_board();
//   fixture::open_display();                // piece pictures need the renderer
//   fixture::Library lib;
//   lib.add_puzzle("0000sorla", {.rows = 2, .cols = 3});
//   game::gname = "0000sorla";
//   game::load_fixed("0000sorla");
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/kit.h"

namespace fixture {

struct PuzzleShape {
  int rows = 2;
  int cols = 3;
  int piece_w = 20;  // size of every piece picture
  int piece_h = 16;
  int margin = 0;  // black (transparent) border inside each picture
  // Distance between the homes of neighbouring pieces; 0 means the coloured part's size
  // (piece_w - 2 * margin, piece_h - 2 * margin), so the assembled picture has no gap.
  int step_x = 0;
  int step_y = 0;
  int origin_x = 100;  // home of piece 1
  int origin_y = 100;
  // Colour 0xRRGGBB of piece k; empty gives every piece a colour of its own (never black).
  std::function<uint32_t(int k)> colour = {};
  // The whole picture of piece k, for pictures a plain rectangle cannot show.
  std::function<kit::Pixmap(int k)> picture = {};
  // Lines written after the homes, e.g. {0, 0, 255} for a blue table.
  std::vector<int> table_colour = {};
  bool thumbnail = true;  // write tn.png (66 × 50, grey)
};

// Home of piece k (1 to rows × cols) as add_puzzle writes it.
int home_x(const PuzzleShape& shape, int k);
int home_y(const PuzzleShape& shape, int k);
// The colour add_puzzle gives piece k when the shape names none.
uint32_t default_colour(int k);
// A w × h picture of one colour 0xRRGGBB inside a black margin.
kit::Pixmap solid_picture(int w, int h, uint32_t rgb, int margin = 0);
// Writes the lines (with CR LF, as the game writes its files).
void write_lines(const std::string& path, const std::vector<std::string>& lines);

class Library {
 public:
  // What of the build's data folder a library holds beside its puzzles.
  enum class data_links { linked, none };
  // A fresh folder; game::gdata, game::gsave_dir and game::gown point into it. Linked, it holds
  // the build's pictures, fonts and sounds (link_data_beside); else nothing but its puzzles.
  explicit Library(data_links links = data_links::linked);
  ~Library();  // removes the folder and puts game::gdata, game::gsave_dir and game::gown back
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  const std::string& root() const { return root_; }  // the library root, ends with "/"
  std::string save_dir() const { return root_ + "save/"; }
  std::string puzzle_dir(const std::string& name) const { return root_ + "jigsaws/" + name; }
  std::string own_dir() const { return root_ + "own/"; }  // the player's own puzzles
  // Writes the puzzle folder: pieces.txt, 1.png ... N.png and tn.png. Returns its path.
  std::string add_puzzle(const std::string& name, const PuzzleShape& shape = {});
  // A saved jigsaw in the save folder: name.png (a small thumbnail) and name.txt (empty).
  void add_saved(const std::string& name);

 private:
  std::string root_;
  std::string old_gdata_;
  std::string old_save_dir_;
  std::string old_gown_;
};

// Puts the board, the boxes and both library lists back to their launch state.
void reset_board();
// Opens the 800 × 600 display (headless in tests) unless it is open.
void open_display();
// Loads the message font and the small font: the data folder's, or a system font without one.
// False when either could not be loaded.
bool load_test_fonts();

}  // namespace fixture
