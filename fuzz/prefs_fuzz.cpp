// The player's "prefer.txt" and "refresh.txt", read at launch. The input is written to both.
#include <cstddef>
#include <cstdint>

#include "app/preferences.h"
#include "input_file.h"
#include "state/game_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  game::gsave_dir = fuzz::scratch_folder();
  fuzz::write_input("prefer.txt", data, size);
  fuzz::write_input("refresh.txt", data, size);
  game::preferences_at_launch();
  game::fetch_prefer();
  return 0;
}
