// Showing and hiding kinds of pieces, and arranging them.
#pragma once

namespace game {

// Every piece and every box on show, and both show switches on.
void all();
void edge();
void groups_vis();
void orphan();
void just();
void move();

}  // namespace game
