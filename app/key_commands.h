// Every key press: the commands of every state, of the current state, then the tail.
#pragma once

namespace game {

void key_commands(int key);
// What a help row does: its key's commands of every state and of the screen behind, without
// the tail that a key press adds (hiding the tidy counter, counting "7", closing a pop-up).
void key_command_of_row(int key);

}  // namespace game
