// The puzzle folder: the contract between the cutter, which writes puzzles, and the game, which
// reads them. A folder holds "pieces.txt", one picture per piece ("1.png" to "N.png", each piece
// on pure black, which the game draws transparent) and "tn.png", the whole picture small.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/kit.h"

namespace game {

constexpr int kMaxPieces = 300;                // the board's capacity, and so the largest cut
constexpr int kTableWidth = kit::kSmallWidth;  // the table every puzzle is dealt over: the small screen
constexpr int kTableHeight = kit::kSmallHeight;
constexpr int kThumbWidth = 264;  // "tn.png", the preview and the library thumbnail
constexpr int kThumbHeight = 198;
// How deep the rim along every piece's outline reaches into the piece, in pixels: the cutter
// draws it, and the colour analysis reads the piece's inside.
constexpr int kRimWidth = 2;
// The default puzzle: dealt for the opening and after a kill; the library lists it last.
inline constexpr char kDefaultPuzzle[] = "0000sorla";

inline constexpr char kPiecesFile[] = "pieces.txt";
inline constexpr char kThumbFile[] = "tn.png";
// "source.txt", written by the cutter beside the pieces: what the puzzle was cut from, so that the
// same photograph dropped again for the same number of pieces is known. A folder without it (cut
// before it was written, or made by hand), or with one that cannot be read, was cut from a
// photograph not known. The game reads nothing else of it.
inline constexpr char kSourceFile[] = "source.txt";
// "k.png", the picture of piece k.
std::string piece_file(int k);
// Whether the name can be a puzzle's folder name: not empty, not "." or "..", without "/" or a
// NUL byte. A name read from a file is used only when it is one, so it never leads elsewhere. Nor
// does it hold a line feed or a carriage return: the game's text files (the working-on file, the
// list of hidden puzzles) hold a name on a line, which such a name would break in two.
bool plain_name(const std::string& name);
// Whether the name is kept from puzzles: a saved jigsaw of that name would be one of the game's
// own files in the save folder ("working_on", "prefer", "refresh", "commit";
// model/save_folder_files.h).
// The cutter refuses to make such a puzzle and the library never lists one.
bool reserved_name(const std::string& name);

// What "pieces.txt" says, line by line: rows, columns, the cut grid's cell width and height
// (which the game reads past), the home of every piece (the centre of its picture in the
// assembled puzzle, in table pixels, piece 1 first, row by row), then optionally the table colour.
struct puzzle_cut {
  int rows = 0;
  int cols = 0;
  int cell_w = 0;
  int cell_h = 0;
  std::vector<int> home_x;  // slots 1 to rows × cols; slot 0 unused
  std::vector<int> home_y;
  bool has_colour = false;
  int red = 0, green = 0, blue = 0;  // 0 to 255 each
};

// Reads "pieces.txt" with the game's tolerant number rule (a line without a number is 0). A grid
// of no piece or more than kMaxPieces, or a home far off any table, is refused: problem says
// "Bad puzzle " + the folder + ": " + why. Colour values are held to 0 to 255. A file that cannot
// be opened gives "can't find " + path.
bool read_cut(const std::string& path, puzzle_cut& cut, std::string& problem);
// Reads only the grid, the first two lines of "pieces.txt": false when the file cannot be read or
// its grid is one that read_cut refuses.
bool read_grid(const std::string& path, int& rows, int& cols);
// Writes "pieces.txt", every line ending in CR LF. False when it could not be written whole.
bool write_cut(const std::string& path, const puzzle_cut& cut);

// What "source.txt" says, line by line: the photograph's length in bytes, a hash of its bytes
// (16 hexadecimal digits), and the number of pieces asked for (0 when rows and columns were given
// instead).
struct cut_source {
  int64_t length = 0;
  uint64_t hash = 0;
  int pieces = 0;
  bool operator==(const cut_source&) const = default;
};
// Reads "source.txt"; false when it is missing or any line is not exactly what the cutter writes.
bool read_source(const std::string& path, cut_source& source);
// Writes "source.txt", every line ending in CR LF. False when it could not be written whole.
bool write_source(const std::string& path, const cut_source& source);

}  // namespace game
