// The preference screen: seven yes-or-no rows, accept and cancel.
#pragma once

#include "kit/kit.h"
#include "state/game_state.h"

namespace game {

// The panel and its buttons, loaded on the screen's first pass and kept.
extern kit::Image gprefer, gyes, gno, gyes_grey, gno_grey;

// The screen's work for one pass: draw the panel with the working copies, and act on a left
// click; true when it took one.
bool prefer(const click_type& click);
// One row's pair of buttons at (x, y): yes lit when value is not 0, else no lit.
void yes_no(int x, int y, int gap, int value);

}  // namespace game
