// The confirmation pop-ups as the player sees them, and the centred pictures they share with the
// help and preference screens.
#pragma once

#include <string>

#include "kit/kit.h"
#include "state/states_and_popups.h"

namespace game {

extern popup gpop;  // the pop-up on show
// The line the game writes into the kill question's picture (how many puzzles and saved jigsaws
// go) and into the question before a save replaces another game's (which saved jigsaw goes).
extern std::string gpop_line;

// The pop-up on show from the next frame on; line is the question's line, for those that have one.
void pop_up(popup pop, const std::string& line = "");
// No pop-up on show.
void pop_down();

// Draws the pop-up on show (gpop), if any, centred with its shadow.
void pop_display();
// 1 when a pop-up is on show and the pointer lies in its yes area.
int pointer_on_pop_yes();
// The pieces of the size button under the pointer while the size question is on show, else 0.
int pointer_on_size();
// Any key but the pop-up's own closes it.
void pop_key(int key);
// The image centred on the screen; with shadow, a half-transparent black copy 7 pixels down and
// to the right under it.
void centre_draw(const kit::Image& image, int shadow);
// 1 when the live pointer lies in the rectangle given relative to the centred image's corner.
int cmouse_in(const kit::Image& image, int x1, int y1, int x2, int y2);

}  // namespace game
