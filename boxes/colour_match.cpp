// Colour matching: the box's first piece is the example, and every loose-list piece whose
// characteristic colour lies strictly within the tolerance of it in each of red, green and blue
// goes into the box. A busy, many-coloured example accepts a wider range than a plain one.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "boxes/box_lists.h"
#include "boxes/box_screen.h"
#include "boxes/tidy.h"
#include "model/board.h"
#include "model/box_contents.h"

namespace game {

int glimit = 0;

namespace {

// complexity × 1.2 + 20 in single precision, truncated. A tolerance beyond 255 takes every colour,
// so a damaged complexity is held to that range before it becomes a whole number.
int tolerance(float complexity) {
  const float t = complexity * 1.2f + 20.0f;
  if (!std::isfinite(t)) return t > 0 ? 256 : 0;
  return static_cast<int>(std::clamp(t, -256.0f, 256.0f));
}

bool close_to(const piece_type& ref, const piece_type& p) {
  return std::abs(ref.r - p.r) < glimit && std::abs(ref.g - p.g) < glimit && std::abs(ref.b - p.b) < glimit;
}

}  // namespace

void colour_match() {
  if (gbox_pce_n[gbox] < 1) return;
  const piece_type& ref = gpiece[gbox_pce[gbox][1].n];
  glimit = tolerance(ref.complexity);
  for (int j = 1; j <= gord_pce_n; ++j) {
    const int p = gord_pce[j].n;
    if (p >= 1 && p <= gtot && close_to(ref, gpiece[p])) box_put_in(j);
  }
  ord_init();
  box_display();
}

}  // namespace game
