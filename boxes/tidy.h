// Tidying the table and matching pieces by colour.
#pragma once

namespace game {

extern int glimit;  // the colour tolerance of the last colour match

// Lays every loose piece on show out in rows or columns in the middle of the table, or in the half
// nearest the pointer (the pointer recorded when help opened, or the live one when gmx is -1).
// What does not fit lies on one heap whose count gtidy shows. A pointer off the screen does
// nothing.
void tidy();
// Fills the current box with every loose-list piece whose colour lies within the tolerance of the
// box's first piece, channel by channel, then deals the loose-piece list out again.
void colour_match();

}  // namespace game
