// The game's own puzzles that this player has killed. They lie in the data folder, which is
// shared and which the game never changes, so a kill hides them instead: their names go on a list
// in the player's own data folder, beside their own library ("$XDG_DATA_HOME/kovrune/"), one name
// a line, and the library leaves them out. The default puzzle is never hidden: it is dealt at the
// start and after every kill.
#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace game {

// The most the list may hold: thousands of the longest names. A larger file is no list the game
// wrote; it is not read (so that no file can fill the memory or hold the pages up) and never
// rewritten.
inline constexpr int64_t kMaxHiddenListSize = 1 << 20;

// The list's path; "" when the player has no folder of their own (no own library).
std::string hidden_puzzles_file();
// The names on the list, the default puzzle's and any that is not a plain name left out; none
// when there is no list. A list larger than kMaxHiddenListSize gives none, with the reason in
// problem when it is given.
std::set<std::string> hidden_puzzles(std::string* problem = nullptr);
// Puts the name on the list, written whole or not at all, with the permissions the player gave
// the list; false with the reason in error when the list cannot be written: there is no folder
// for it, it is too large to be read, or the player cannot write it (they made it read-only),
// and then it is left as it was.
bool hide_puzzle(const std::string& name, std::string& error);

}  // namespace game
