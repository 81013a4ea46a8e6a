// A picture dropped on the window becomes a puzzle of the player's own: the game checks it, asks
// how many pieces, cuts the picture into the player's own library and deals it. The check and the
// cut run on a thread of their own while the window keeps answering: the loop draws their
// progress, Esc stops them, and the close button asks its question at once.
#pragma once

#include <string>
#include <vector>

namespace game {

// The picture waiting for the player to choose its size; "" when none is.
extern std::string gdropped;

// Files dropped on the window: one PNG, JPEG or BMP file is checked, and when it can be cut the
// size question opens; anything else is refused with a message and the game goes on as it was.
void drop_files(const std::vector<std::string>& files);
// Starts cutting the waiting picture into about that many pieces, into the player's own library,
// whole or not at all; once cut it is dealt. A picture cut before into as many pieces (the same
// bytes) is dealt again instead. A picture that cannot be cut is refused with the reason and the
// table stays as it was.
void cut_dropped(int pieces);
// No picture waiting, no work under way.
void drops_at_launch();
// The size question closed without a size: the picture is forgotten.
void forget_dropped();

// Whether a dropped picture is being checked or cut: the loop then keeps ticking, draws the
// progress, and gives it every key (drop_work_key) and no click but one for the quit question.
bool drop_work_under_way();
// Acts on the check or the cut once it has ended, unless the quit question waits for an answer:
// the size question, the new puzzle dealt, or the reason it cannot be.
void settle_drop_work();
// The work's progress bar over the screen, while it goes on.
void draw_drop_work();
// A key while the work goes on: Esc stops it, leaving nothing behind. While the quit question is
// on show, Esc quits and any other key closes the question; the work goes on meanwhile.
void drop_work_key(int key);

}  // namespace game
