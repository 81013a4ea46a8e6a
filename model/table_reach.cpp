#include "model/table_reach.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "model/board.h"

namespace game {

namespace {

// The turned piece's width (across) or height (down).
int turned_size(const piece_type& p, bool across) { return (p.a % 2 == 0) == across ? p.wd : p.ht; }

// Whether the part of the piece that the reach asks for lies on the table: the part spans the
// centre plus or minus its half, along each axis.
bool on_table(const piece_type& p, int width, int height, reach enough) {
  const int divisor = enough == reach::some ? 2 : 4;
  const int half_w = turned_size(p, true) / divisor;
  const int half_h = turned_size(p, false) / divisor;
  return p.x + half_w >= 0 && p.x - half_w < width && p.y + half_h >= 0 && p.y - half_h < height;
}

// The nearest centre, along one axis, at which a piece of that size lies wholly on a table of
// that size; the middle when the piece is larger than the table.
int nearest_inside(int centre, int piece_size, int table_size) {
  const int low = piece_size / 2;
  const int high = table_size - piece_size / 2;
  if (low > high) return table_size / 2;
  return std::clamp(centre, low, high);
}

// How far piece p must move to lie wholly on the table.
int distance_in(const piece_type& p, int width, int height) {
  return std::abs(nearest_inside(p.x, turned_size(p, true), width) - p.x) +
         std::abs(nearest_inside(p.y, turned_size(p, false), height) - p.y);
}

// Piece k with its group, if it has one.
std::vector<int> with_group(int k) {
  if (gpiece[k].gp == 0) return {k};
  std::vector<int> members;
  for (int j = 1; j <= gtot; ++j) {
    if (gpiece[j].gp == gpiece[k].gp) members.push_back(j);
  }
  return members;
}

}  // namespace

void bring_within_reach(int width, int height, reach enough) {
  std::vector<bool> seen(gtot + 1, false);
  for (int k = 1; k <= gtot; ++k) {
    if (seen[k]) continue;
    const std::vector<int> members = with_group(k);
    for (int j : members) seen[j] = true;
    const bool reached =
        std::any_of(members.begin(), members.end(), [&](int j) { return on_table(gpiece[j], width, height, enough); });
    if (reached) continue;
    const int nearest = *std::min_element(members.begin(), members.end(), [&](int i, int j) {
      return distance_in(gpiece[i], width, height) < distance_in(gpiece[j], width, height);
    });
    const piece_type& m = gpiece[nearest];
    const int dx = nearest_inside(m.x, turned_size(m, true), width) - m.x;
    const int dy = nearest_inside(m.y, turned_size(m, false), height) - m.y;
    for (int j : members) {
      gpiece[j].x += dx;
      gpiece[j].y += dy;
    }
  }
}

}  // namespace game
