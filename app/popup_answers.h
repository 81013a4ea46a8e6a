// What yes to a confirmation pop-up does.
#pragma once

namespace game {

// A click while a pop-up is on show goes to the pop-up alone: in its yes area it carries out the
// pop-up's command, and the pop-up closes wherever the click was. True when a pop-up took it.
bool pop_check();
// Y answers yes to the pop-up on show. The quit pop-up is left to a click or a second Esc.
void pop_yes();

}  // namespace game
