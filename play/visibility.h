// Showing and hiding kinds of pieces, and arranging them.
#pragma once

namespace game {

void edge();
void groups_vis();
void orphan();
void just();
void move();

}  // namespace game
