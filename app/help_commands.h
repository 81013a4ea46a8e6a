// The help screen's work: its rows do what their keys do.
#pragma once

namespace game {

// The help screen for one pass: drawn over the screen behind; a click on a row runs its command.
void help();
// Carries out the command of the row with this key ('-' for Esc) on the page on show.
void help_row(char letter);

}  // namespace game
