/*
 * Turns single lines of text into ints, by a tolerant rule for ordinary reads and a strict one for
 * checked files, and holds the range limits both kinds of file share.
 */
#include "model/text_numbers.h"

#include <climits>
#include <cstdint>

#include "kit/kit.h"

namespace game {

int line_value(const std::string& line) {
  size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\v' || line[i] == '\f' ||
                             line[i] == '\r' || line[i] == '\n')) {
    ++i;
  }
  bool negative = false;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) {
    negative = line[i] == '-';
    ++i;
  }
  const int64_t limit = negative ? -static_cast<int64_t>(INT_MIN) : INT_MAX;
  int64_t value = 0;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
    value = value * 10 + (line[i] - '0');
    // Clamping each step keeps value within int64; "-2147483648" reaches the negative limit and
    // gives INT_MIN, while "99999999999" gives INT_MAX.
    if (value > limit) value = limit;
  }
  return static_cast<int>(negative ? -value : value);
}

int read_value(kit::Stream& file) { return line_value(kit::ReadLine(file)); }

bool exact_value(const std::string& line, int& value) {
  const size_t digits = line.size() - (!line.empty() && line[0] == '-' ? 1 : 0);
  // A lone "-" counts zero digits and fails, and "+5" fails since '+' is not a digit; ten digits
  // at most stay below 10^10, so stoll cannot overflow before the int range check.
  if (digits == 0 || digits > 10) return false;
  for (size_t i = line.size() - digits; i < line.size(); ++i) {
    if (line[i] < '0' || line[i] > '9') return false;
  }
  const int64_t v = std::stoll(line);  // at most ten digits: always fits
  if (v < INT_MIN || v > INT_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

bool position_in_reach(int x, int y) {
  return x >= -kMaxPosition && x <= kMaxPosition && y >= -kMaxPosition && y <= kMaxPosition;
}

int clamp_colour(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

}  // namespace game
