// Restoring: the state file is read and checked whole before anything on the board changes, so
// a damaged or foreign file is refused and the puzzle in play stays as it was.
#include "saves/restoring.h"

#include <algorithm>
#include <vector>

#include "state/game_state.h"
#include "boxes/box_lists.h"
#include "kit/kit.h"
#include "model/board.h"
#include "model/puzzle_folders.h"
#include "model/puzzle_format.h"
#include "model/text_numbers.h"
#include "play/joining.h"
#include "saves/save_files.h"
#include "shell/display_modes.h"
#include "shell/error_screen.h"

namespace game {

namespace {

constexpr int kLinesPerPiece = 7;
constexpr int kClosingLines = 5;
// Farther than this from the table no piece can lie; the bound keeps every position worked out
// from a saved one (a group laid out around it) well inside an int.
constexpr int kMaxPosition = 1000000;

int clamp_colour(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Up to limit lines of the file; more than expected lines means the file is too long.
std::vector<std::string> read_lines(kit::Stream& file, size_t limit) {
  std::vector<std::string> lines;
  while (!kit::Eof(file) && lines.size() < limit) lines.push_back(kit::ReadLine(file));
  return lines;
}

std::string piece_problem(int k, const std::string& what) { return "piece " + std::to_string(k) + " " + what; }

// The seven values of piece k, from values[7 (k - 1)] on.
bool take_piece(const std::vector<int>& values, int k, saved_jigsaw& saved, std::string& problem) {
  const int* v = &values[static_cast<size_t>(kLinesPerPiece) * (k - 1)];
  saved_piece& p = saved.pieces[k];
  p = saved_piece{v[0], v[1], v[2], v[3], v[4], v[6]};
  saved.z[k] = v[5];
  if (p.x < -kMaxPosition || p.x > kMaxPosition || p.y < -kMaxPosition || p.y > kMaxPosition) {
    problem = piece_problem(k, "lies far off the table");
  } else if (p.a < 0 || p.a > 3) {
    problem = piece_problem(k, "has " + std::to_string(p.a) + " quarter turns");
  } else if (p.visible != 0 && p.visible != 1) {
    problem = piece_problem(k, "is neither shown nor hidden");
  } else if (p.box < 0 || p.box > 5) {
    problem = piece_problem(k, "is in box " + std::to_string(p.box));
  } else if (p.gp < 0) {
    problem = piece_problem(k, "is in group " + std::to_string(p.gp));
  }
  return problem.empty();
}

// The highest the group counter can be on a table of total pieces that lies as the saved one does.
// Groups never come apart, so every join hands out one number and leaves at least one group or
// loose piece fewer: a deal starts at 0 with every piece loose, the easy deal at 1 beside its
// group, and the finished puzzle is one group. So the counter and the groups and loose pieces on
// the table add up to at most total + 1, and joins never raise that sum.
int highest_group_counter(const saved_jigsaw& saved, int total) {
  std::vector<int> groups;
  int parts = 0;  // groups and loose pieces
  for (int k = 1; k <= total; ++k) {
    const int g = saved.pieces[k].gp;
    if (g != 0 && std::find(groups.begin(), groups.end(), g) != groups.end()) continue;
    if (g != 0) groups.push_back(g);
    ++parts;
  }
  return total + 1 - parts;
}

// A finished jigsaw saved by the format's own rules has every piece in group 1 and the counter at
// 0: the counter is raised to the highest group read. One beyond what joins can reach is refused,
// so that the counter never runs past the numbers an int holds, and every save the game makes of
// a restored table restores again.
bool check_group_counter(saved_jigsaw& saved, int total, std::string& problem) {
  for (int k = 1; k <= total; ++k) saved.gp_curr = std::max(saved.gp_curr, saved.pieces[k].gp);
  const int highest = highest_group_counter(saved, total);
  if (saved.gp_curr <= highest) return true;
  problem = "its group counter is " + std::to_string(saved.gp_curr) + ", beyond the " + std::to_string(highest) +
            " that joins can reach on its table";
  return false;
}

// Every piece 1 to total drawn exactly once.
bool check_order(const saved_jigsaw& saved, int total, std::string& problem) {
  std::vector<bool> seen(total + 1, false);
  for (int i = 1; i <= total; ++i) {
    const int k = saved.z[i];
    if (k < 1 || k > total) {
      problem = "the drawing order names piece " + std::to_string(k) + " of " + std::to_string(total);
      return false;
    }
    if (seen[k]) {
      problem = "the drawing order names piece " + std::to_string(k) + " twice";
      return false;
    }
    seen[k] = true;
  }
  return true;
}

}  // namespace

bool read_state(const std::string& path, int total, saved_jigsaw& saved, std::string& problem) {
  kit::Stream file = kit::ReadFile(path);
  if (!file) {
    problem = "it cannot be read";
    return false;
  }
  const size_t expected = static_cast<size_t>(kLinesPerPiece) * total + kClosingLines;
  const std::vector<std::string> lines = read_lines(file, expected + 1);
  kit::CloseFile(file);
  if (lines.size() != expected) {
    problem = (lines.size() > expected ? "it is longer than" : "it has " + std::to_string(lines.size()) + " lines, not") +
              std::string(" the ") + std::to_string(expected) + " lines of a jigsaw of " + std::to_string(total) +
              " pieces";
    return false;
  }
  std::vector<int> values(expected);
  for (size_t i = 0; i < expected; ++i) {
    if (!exact_value(lines[i], values[i])) {
      problem = "line " + std::to_string(i + 1) + " is not a number";
      return false;
    }
  }
  const int* closing = &values[expected - kClosingLines];
  saved = saved_jigsaw{};
  saved.red = clamp_colour(closing[0]);
  saved.green = clamp_colour(closing[1]);
  saved.blue = clamp_colour(closing[2]);
  saved.full_screen = closing[3];
  saved.gp_curr = closing[4];
  if (saved.full_screen != 0 && saved.full_screen != 1) {
    problem = "its size is neither small nor large";
    return false;
  }
  if (saved.gp_curr < 0) {
    problem = "its group counter is below 0";
    return false;
  }
  saved.pieces.assign(total + 1, saved_piece{});
  saved.z.assign(total + 1, 0);
  for (int k = 1; k <= total; ++k) {
    if (!take_piece(values, k, saved, problem)) return false;
  }
  return check_group_counter(saved, total, problem) && check_order(saved, total, problem);
}

bool read_saved(const std::string& name, saved_jigsaw& saved) {
  const std::string path = saved_state_file(name);
  if (kit::FileType(path) != kit::FILETYPE_FILE) {
    error_exit("Unable to access " + path);
    return false;
  }
  puzzle_cut cut;
  std::string problem;
  if (!plain_name(name)) {
    problem = "it names no puzzle";
  } else if (read_cut(puzzle_dir(name) + "/" + kPiecesFile, cut, problem)) {
    read_state(path, cut.rows * cut.cols, saved, problem);
  }
  if (problem.empty()) return true;
  error_exit("Unable to restore " + path + ": " + problem);
  return false;
}

bool load_it(const saved_jigsaw& saved) {
  if (static_cast<int>(saved.pieces.size()) != gtot + 1) return false;
  for (int i = 1; i <= gtot; ++i) {
    const saved_piece& s = saved.pieces[i];
    piece_type& p = gpiece[i];
    p.x = s.x;
    p.y = s.y;
    p.a = s.a;
    p.visible = s.visible;
    p.gp = s.gp;
    p.box = s.box;
    gz[i] = saved.z[i];
    if (s.gp > 0) group_vis = s.visible;
  }
  gred = saved.red;
  green = saved.green;
  gblue = saved.blue;
  if (saved.full_screen != gfull_screen) {
    full_screen();
    ord_init();  // the loose-piece list fits the new screen
  }
  gp_curr = saved.gp_curr;
  boxes_init();
  ord_xy();
  edge_check();
  return true;
}

}  // namespace game
