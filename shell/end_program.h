// The one way the game ends.
#pragma once

namespace game {

// Ends the program. The real game exits with status 0; in tests it only records the request.
void end_program();
// Ends the program with an exit status (non-zero when start-up could not go on).
void end_program_status(int status);
bool end_requested();
// Tests switch the real exit off (false) and only look at the request; true brings it back.
void set_end_for_test(bool exit_for_real);

}  // namespace game
