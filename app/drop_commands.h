// A picture dropped on the window becomes a puzzle of the player's own: the game asks how many
// pieces, cuts the picture into the player's own library and deals it.
#pragma once

#include <string>
#include <vector>

namespace game {

// The picture waiting for the player to choose its size; "" when none is.
extern std::string gdropped;

// Files dropped on the window: one readable PNG, JPEG or BMP file opens the size question;
// anything else is refused with a message and the game goes on as it was.
void drop_files(const std::vector<std::string>& files);
// Cuts the waiting picture into about that many pieces, writes the new puzzle into the player's
// own library, whole or not at all, and deals it. A picture that cannot be cut is refused with
// the reason and the table stays as it was.
void cut_dropped(int pieces);
// No picture waiting.
void drops_at_launch();
// The size question closed without a size: the picture is forgotten.
void forget_dropped();

}  // namespace game
