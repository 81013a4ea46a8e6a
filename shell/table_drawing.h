// Drawing the table.
#pragma once

#include "model/board.h"

namespace game {

// The table colour, every visible piece in drawing order, the tidy counter and the start hint.
void display();
// Draws the piece at its place, turned by its quarter turns about its centre.
void draw_piece(const piece_type& p);
// The same with its centre at (x, y): the box screen shows pieces away from their table places.
void draw_piece_at(const piece_type& p, int x, int y);
// The preview picture, when it is on show, over the table's colour of the moment, which its
// letterbox bars let through.
void draw_preview_picture();
// The start hint, while it is on show and the player wants it.
void start_message();

}  // namespace game
