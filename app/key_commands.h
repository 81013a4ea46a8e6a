// Every key press: the commands of every state, of the current state, then the tail.
#pragma once

namespace game {

void key_commands(int key);

}  // namespace game
