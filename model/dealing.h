// Dealing a loaded puzzle and the ways a fresh deal begins.
#pragma once

#include <string>

#include "model/board.h"

namespace game {

void p_rand(piece_type& p);
void shuffle();
void reset();
void reload();
void very();
void new_fetch(const std::string& name);
void load_sorla();
void quick_pick();
void dont_look_first();
// Empties the five boxes.
void empty_boxes();
// Gives the table the kept colour when the player keeps one.
void apply_kept_colour();

}  // namespace game
