// Where a puzzle's folder is: the library that ships with the game (gdata + "jigsaws/") and the
// player's own puzzles (gown) are one library, in which a name means one folder.
#pragma once

#include <string>

namespace game {

// The named puzzle's folder, without "/" at the end: the library's when it has one of that name,
// else the player's own. A folder of the player's own that bears the name of one of the game's
// puzzles is never the puzzle of that name: the game's saved jigsaws of it are the game's puzzle's,
// and the player's folder is left off the pages (screens/library.h). name is a plain name
// (plain_name).
std::string puzzle_dir(const std::string& name);
// The library that ships with the game, gdata + "jigsaws", without "/" at the end.
std::string shipped_library();
// The named puzzle's folder in the player's own library, and in the library that ships with the
// game; "" when that library holds no folder of the name.
std::string own_puzzle_dir(const std::string& name);
std::string shipped_puzzle_dir(const std::string& name);

}  // namespace game
