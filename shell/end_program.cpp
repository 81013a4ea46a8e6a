// The one way the game ends. Tests switch the real exit off and only look at the request.
#include "shell/end_program.h"

#include <cstdio>
#include <cstdlib>

#include "cutter/background_cut.h"

namespace game {

namespace {

bool gend_for_real = true;
bool gend_requested = false;

}  // namespace

void end_program() { end_program_status(0); }

void end_program_status(int status) {
  gend_requested = true;
  cut::stop_background_cuts();  // a photograph's cut stops and leaves nothing behind
  if (!gend_for_real) return;
  // Nothing is saved on the way out. _Exit skips the static destructors, which would otherwise
  // free textures and sounds after their renderer and mixer are gone.
  std::fflush(nullptr);
  std::_Exit(status);
}

bool end_requested() { return gend_requested; }

void set_end_for_test(bool exit_for_real) {
  gend_for_real = exit_for_real;
  gend_requested = false;
}

}  // namespace game
