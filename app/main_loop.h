// The main loop: one pass per event over the game states.
#pragma once

namespace game {

// One pass of the loop: the state's work, the message, the pop-up and the pointer; the flip; the
// pending click; the completion check; then one event, waited for and handled, and the carry.
void main_pass();
// Passes until the program has been asked to end.
void main_loop();
void title();
// Starts a show: a carried piece put down, every piece and box on show, the state anim.
void wow();
// Starts the completion show when the puzzle has just been finished.
void completion_check();
// Handles the current event (kit::EventID) as the loop does after waiting.
void handle_event();

}  // namespace game
