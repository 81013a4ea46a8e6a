// The characteristic colour of a piece, worked out from its picture's pixels.
#pragma once

#include "kit/kit.h"
#include "model/board.h"

namespace game {

// Sets r, g, b, intensity and complexity of p from the pixels. Only pixels whose red, green and
// blue are not all 0 count; alpha is not looked at. The piece's inside counts, not its rim: a
// pixel within kRimWidth of a black pixel or the picture's edge (across a side or a corner) is
// left out, unless no pixel lies further in. Each channel's value is the one at position
// n / 2 of its n values sorted behind one extra 0; complexity is the mean of the three channels'
// spreads (integer means, truncated squares). A picture without a counted pixel gives all 0.
void piece_colour(piece_type& p, const kit::Pixmap& pixmap);

}  // namespace game
