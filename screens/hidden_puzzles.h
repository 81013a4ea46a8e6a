// The game's own puzzles that this player has killed. They lie in the data folder, which is
// shared and which the game never changes, so a kill hides them instead: their names go on a list
// in the player's own data folder, beside their own library ("$XDG_DATA_HOME/kovrune/"), one name
// a line, and the library leaves them out. The default puzzle is never hidden: it is dealt at the
// start and after every kill.
#pragma once

#include <set>
#include <string>

namespace game {

// The list's path; "" when the player has no folder of their own (no own library).
std::string hidden_puzzles_file();
// The names on the list, the default puzzle's and any that is not a plain name left out; none
// when there is no list.
std::set<std::string> hidden_puzzles();
// Puts the name on the list, written whole or not at all; false with the reason in error when the
// list cannot be written.
bool hide_puzzle(const std::string& name, std::string& error);

}  // namespace game
