// Drawing the table.
#pragma once

#include "model/board.h"

namespace game {

// The tidy counter drawn over the heap of pieces; k > 0 shows it.
struct tidy_type {
  int k = 0;
  int x = 0;
  int y = 0;
};
extern tidy_type gtidy;

// The counter shows k pieces on the heap at (x, y); k 0 takes it down.
void show_tidy_count(int k, int x, int y);
// No counter on the table.
void hide_tidy_count();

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
