// The help screen's work: its rows do what their keys do.
#pragma once

#include "state/game_state.h"

namespace game {

// The help screen for one pass: drawn over the screen behind; a click on a row runs its command
// (true: the click was taken).
bool help(const click_type& click);
// Carries out the command of the row with this key ('-' for Esc) on the page on show.
void help_row(char letter);

}  // namespace game
