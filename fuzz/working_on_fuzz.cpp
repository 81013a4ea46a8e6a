// "working_on.txt", the name of the puzzle saved last, read as the fetch command reads it. The
// library holds one puzzle, "t", so that a name that is a puzzle is found.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "app/restore_commands.h"
#include "input_file.h"
#include "model/puzzle_format.h"
#include "state/game_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool library = [] {
    game::gsave_dir = fuzz::scratch_folder();
    game::gdata = fuzz::scratch_folder() + "data/";
    game::gown = fuzz::scratch_folder() + "own/";
    return std::filesystem::create_directories(game::gdata + "jigsaws/t");
  }();
  fuzz::expect(library, "a library to look in");
  fuzz::write_input("working_on.txt", data, size);
  const std::string name = game::working_on_name();
  fuzz::expect(name.empty() || (game::plain_name(name) && name.size() <= 512), "a plain name or none");
  return 0;
}
