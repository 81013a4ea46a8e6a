/*
 * Starts the game up, then runs the main loop until an end is asked.
 */
#include "app/main_loop.h"
#include "app/startup.h"

int main() {
  game::start_up();
  game::main_loop();
  return 0;
}
