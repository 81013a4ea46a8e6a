// The main loop: one pass per event over the game states.
#pragma once

#include <string>

namespace game {

extern std::string gstate, gstate1;
extern int gstart, gmouse_visible, gcontrol;
extern int gmx, gmy;
extern std::string gmessage;
extern int gstart_message;
extern std::string gpop;
extern int g777;

// One pass of the loop (draw, flip, settle the click, completion check, wait for and handle
// one event, carry update).
void main_pass();
// Passes for ever; returns only when the program has been asked to end.
void main_loop();
void title();
void all();
void wow();
// The completion check of every pass.
void completion_check();
// Handles the current event (kit::EventID) as the loop does after waiting.
void handle_event();

// Ends the program. The real game exits with status 0; in tests it only records the request.
void end_program();
// Ends the program with an exit status (non-zero when start-up could not go on).
void end_program_status(int status);
bool end_requested();
void set_end_for_test(bool exit_for_real);

}  // namespace game
