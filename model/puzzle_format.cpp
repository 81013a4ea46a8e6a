/*
 * Reads and writes a puzzle folder's two text files: pieces.txt by the tolerant read_value rule,
 * source.txt by an exact rule that refuses anything the cutter would not write. read_cut and
 * read_grid share read_grid_lines, so both refuse the same grids.
 */
#include "model/puzzle_format.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>

#include "kit/kit.h"
#include "model/save_folder_files.h"
#include "model/text_numbers.h"

namespace game {

namespace {

// "Bad puzzle " + the folder + ": " + why.
std::string bad_puzzle(const std::string& path, const std::string& why) {
  // With no "/" in path, rfind gives npos and the whole path stands for the folder.
  return "Bad puzzle " + path.substr(0, path.rfind('/')) + ": " + why;
}

// The grid's two lines; false, with why in problem, for a grid of no piece or too many.
bool read_grid_lines(kit::Stream& file, puzzle_cut& cut, std::string& problem) {
  cut.rows = read_value(file);
  cut.cols = read_value(file);
  // The product is taken in 64 bits so that a huge grid such as 65536 × 65536 cannot wrap round to
  // a small int and pass the kMaxPieces check.
  const int64_t count = static_cast<int64_t>(cut.rows) * cut.cols;
  if (cut.rows > 0 && cut.cols > 0 && count <= kMaxPieces) return true;
  problem = std::to_string(cut.rows) + " rows x " + std::to_string(cut.cols) + " columns";
  return false;
}

bool read_homes(kit::Stream& file, puzzle_cut& cut, std::string& problem) {
  const int total = cut.rows * cut.cols;
  // Slot 0 is padding so that piece k sits at index k; the first home out of reach ends the read,
  // with the rest left 0.
  cut.home_x.assign(total + 1, 0);
  cut.home_y.assign(total + 1, 0);
  for (int k = 1; k <= total; ++k) {
    const int x = read_value(file);
    const int y = read_value(file);
    if (!position_in_reach(x, y)) {
      problem = "piece " + std::to_string(k) + " has its home at " + std::to_string(x) + ", " + std::to_string(y);
      return false;
    }
    cut.home_x[k] = x;
    cut.home_y[k] = y;
  }
  return true;
}

}  // namespace

std::string piece_file(int k) { return std::to_string(k) + ".png"; }

bool plain_name(const std::string& name) {
  // NUL is looked for on its own because find_first_of with a C string stops at that string's end
  // and so can never search for it.
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\r\n") == std::string::npos &&
         name.find('\0') == std::string::npos;
}

bool reserved_name(const std::string& name) {
  for (const char* file : kGameFiles) {
    // For example, "prefer" is reserved because "prefer" + ".txt" is "prefer.txt".
    if (name + kStateEnding == file || name + kThumbnailEnding == file) return true;
  }
  return false;
}

bool read_cut(const std::string& path, puzzle_cut& cut, std::string& problem) {
  kit::Stream file = kit::ReadFile(path);
  if (!file) {
    problem = "can't find " + path;
    return false;
  }
  // The cut is cleared before reading, so a refused file leaves only what was read up to the
  // fault, never values of an earlier puzzle.
  cut = puzzle_cut{};
  bool ok = read_grid_lines(file, cut, problem);
  if (ok) {
    cut.cell_w = read_value(file);
    cut.cell_h = read_value(file);
    ok = read_homes(file, cut, problem);
  }
  // A colour is taken only when something follows the homes; any colour line missing then reads as
  // 0.
  if (ok && !kit::Eof(file)) {
    cut.has_colour = true;
    cut.red = clamp_colour(read_value(file));
    cut.green = clamp_colour(read_value(file));
    cut.blue = clamp_colour(read_value(file));
  }
  kit::CloseFile(file);
  // Only a parse failure gets the folder prefix; a file that could not be opened has already
  // returned its own message.
  if (!ok) problem = bad_puzzle(path, problem);
  return ok;
}

bool read_grid(const std::string& path, int& rows, int& cols) {
  kit::Stream file = kit::ReadFile(path);
  if (!file) return false;
  puzzle_cut cut;
  std::string problem;
  const bool ok = read_grid_lines(file, cut, problem);
  kit::CloseFile(file);
  rows = ok ? cut.rows : 0;
  cols = ok ? cut.cols : 0;
  return ok;
}

bool write_cut(const std::string& path, const puzzle_cut& cut) {
  std::vector<int> lines = {cut.rows, cut.cols, cut.cell_w, cut.cell_h};
  for (int k = 1; k < static_cast<int>(cut.home_x.size()); ++k) {
    lines.push_back(cut.home_x[k]);
    lines.push_back(cut.home_y[k]);
  }
  if (cut.has_colour) lines.insert(lines.end(), {cut.red, cut.green, cut.blue});
  kit::Stream file = kit::WriteFile(path, kit::SHARED_FILE);  // a puzzle is for everyone
  if (!file) return false;
  for (int v : lines) kit::WriteLine(file, std::to_string(v));
  return kit::CloseFile(file);
}

namespace {

// The line as a whole number that is at least 0, written in digits only (decimal or, with
// base 16, hexadecimal in lower case); false otherwise.
bool exact_unsigned(const std::string& line, int base, uint64_t& value) {
  // Sixteen hex digits fill 64 bits exactly and eighteen decimal digits stay below 2^63, so
  // neither value overflows and the length fits int64_t later; upper case and signs are refused.
  if (line.empty() || line.size() > (base == 16 ? 16u : 18u)) return false;
  value = 0;
  for (char c : line) {
    const bool decimal = c >= '0' && c <= '9';
    const bool letter = base == 16 && c >= 'a' && c <= 'f';
    if (!decimal && !letter) return false;
    value = value * uint64_t(base) + uint64_t(decimal ? c - '0' : c - 'a' + 10);
  }
  return true;
}

}  // namespace

bool read_source(const std::string& path, cut_source& source) {
  kit::Stream file = kit::ReadFile(path);
  if (!file) return false;
  uint64_t length = 0, hash = 0;
  int pieces = 0;
  const bool ok = exact_unsigned(kit::ReadLine(file), 10, length) && exact_unsigned(kit::ReadLine(file), 16, hash) &&
                  exact_value(kit::ReadLine(file), pieces) && pieces >= 0 && pieces <= kMaxPieces;
  kit::CloseFile(file);
  if (!ok) return false;
  source = {int64_t(length), hash, pieces};
  return true;
}

bool write_source(const std::string& path, const cut_source& source) {
  char hash[17];
  // Zero-padded lower-case hex, 16 digits plus the terminator: exactly the form exact_unsigned
  // accepts when reading.
  std::snprintf(hash, sizeof hash, "%016" PRIx64, source.hash);
  kit::Stream file = kit::WriteFile(path, kit::SHARED_FILE);  // a puzzle is for everyone
  if (!file) return false;
  kit::WriteLine(file, std::to_string(source.length));
  kit::WriteLine(file, hash);
  kit::WriteLine(file, std::to_string(source.pieces));
  return kit::CloseFile(file);
}

}  // namespace game
