// The commands that start a puzzle: they load and deal through the model and look after the
// screen, the music, the pop-up and the game state around it.
#pragma once

#include <string>

namespace game {

// Loads the puzzle folder into the board, telling the player on the error screen what could not
// be read. True when the puzzle is on the board whole (see load_puzzle for the board on failure).
bool load_fixed(const std::string& name);
// A fresh start: the music stops, no pop-up, no swatch, and the board's part (reset_board).
void reset();
// The puzzle in play dealt again.
void reload();
// The other size (full_screen), the library pages back to their first (library_to_first_pages),
// and every piece within reach of the new size.
void switch_size();
// The easy deal, in the large mode: all but ten pieces already in place.
void very();
// The named puzzle, dealt afresh. A puzzle that cannot be loaded leaves the table as it was.
void new_fetch(const std::string& name);
// The default puzzle, loaded and dealt (the opening, and after a kill).
void load_sorla();
// A random puzzle other than the one in play.
void quick_pick();
// The first puzzle of the library, in its order, whose name has no saved jigsaw; a random one
// when every puzzle has one.
void dont_look_first();

}  // namespace game
