// Drawing the table and the message box.
#pragma once

#include <string>

#include "model/board.h"

namespace game {

void display();
// Draws the piece at its place, turned by its quarter turns about its centre.
void draw_piece(const piece_type& p);
void message(const std::string& text, int y, float alpha);
void please_wait(const std::string& text);
void start_message();
void number_display(int n, int x, int y);
void text_aa(const std::string& text, int x, int y, int centre_x, int centre_y, int shadow);

}  // namespace game
