// The state file's lines are named once, in file_lines, for the writer and the reader alike; the
// reader then checks the jigsaw whole before anyone trusts it.
#include "saves/save_format.h"

#include <algorithm>

#include "kit/kit.h"
#include "model/text_numbers.h"

namespace game {

namespace {

// Every value of the file, in the file's order: the one place that order is written, for the
// writer and the reader alike. Piece by piece from slot 1, seven lines: where it lies, its turns,
// whether it is on show, its group, the piece drawn in that place of the drawing order, its box.
// Then the closing lines: the table colour, the size (1 large, 0 small) and the last group number
// handed out. Pointers to the values; const ones for the writer.
template <typename Jigsaw>
auto file_lines(Jigsaw& saved) {
  std::vector<decltype(&saved.red)> lines;
  for (size_t k = 1; k < saved.pieces.size(); ++k) {
    auto& p = saved.pieces[k];
    lines.insert(lines.end(), {&p.x, &p.y, &p.a, &p.visible, &p.gp, &saved.z[k], &p.box});
  }
  lines.insert(lines.end(), {&saved.red, &saved.green, &saved.blue, &saved.full_screen, &saved.gp_curr});
  return lines;
}

// Up to limit lines of the file; more than expected lines means the file is too long.
std::vector<std::string> read_lines(kit::Stream& file, size_t limit) {
  std::vector<std::string> lines;
  while (!kit::Eof(file) && lines.size() < limit) lines.push_back(kit::ReadLine(file));
  return lines;
}

// The size and the group counter; the colours are held to their range.
bool check_closing(saved_jigsaw& saved, std::string& problem) {
  for (int* colour : {&saved.red, &saved.green, &saved.blue}) *colour = clamp_colour(*colour);
  if (saved.full_screen != 0 && saved.full_screen != 1) {
    problem = "its size is neither small nor large";
  } else if (saved.gp_curr < 0) {
    problem = "its group counter is below 0";
  }
  return problem.empty();
}

std::string piece_problem(int k, const std::string& what) { return "piece " + std::to_string(k) + " " + what; }

bool check_piece(const saved_piece& p, int k, std::string& problem) {
  if (!position_in_reach(p.x, p.y)) {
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
  const bool read = read_state_lines(file, total, saved, problem);
  kit::CloseFile(file);
  return read;
}

bool read_state_lines(kit::Stream& file, int total, saved_jigsaw& saved, std::string& problem) {
  saved = saved_jigsaw{};
  saved.pieces.assign(std::max(total, 0) + 1, saved_piece{});
  saved.z.assign(saved.pieces.size(), 0);
  const std::vector<int*> values = file_lines(saved);
  const size_t expected = values.size();
  const std::vector<std::string> lines = read_lines(file, expected + 1);
  if (lines.size() != expected) {
    problem =
        (lines.size() > expected ? "it is longer than" : "it has " + std::to_string(lines.size()) + " lines, not") +
        std::string(" the ") + std::to_string(expected) + " lines of a jigsaw of " + std::to_string(total) + " pieces";
    return false;
  }
  for (size_t i = 0; i < expected; ++i) {
    if (!exact_value(lines[i], *values[i])) {
      problem = "line " + std::to_string(i + 1) + " is not a number";
      return false;
    }
  }
  if (!check_closing(saved, problem)) return false;
  for (int k = 1; k <= total; ++k) {
    if (!check_piece(saved.pieces[k], k, problem)) return false;
  }
  return check_group_counter(saved, total, problem) && check_order(saved, total, problem);
}

bool write_state(const std::string& path, const saved_jigsaw& saved) {
  kit::Stream file = kit::WriteFile(path);
  if (!file) return false;
  write_state_lines(file, saved);
  return kit::CloseFile(file);
}

void write_state_lines(kit::Stream& file, const saved_jigsaw& saved) {
  for (const int* value : file_lines(saved)) kit::WriteLine(file, std::to_string(*value));
}

}  // namespace game
