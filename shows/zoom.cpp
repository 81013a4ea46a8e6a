// The end of the opening show: the first help picture grows out of the middle of the screen.
#include "shows/zoom.h"

#include "kit/kit.h"
#include "shell/end_program.h"
#include "shell/table_drawing.h"
#include "state/game_state.h"

namespace game {

namespace {

// Polls the input at least once and until 11 ms have passed since start. Returns true when a
// left click stops the zoom; Esc or a quit request ends the program.
bool zoom_input(int start) {
  do {
    kit::PollSystem();
    if (kit::MouseHit(1) > 0) return true;
    if (kit::KeyHit(kit::KEY_ESCAPE) > 0 || kit::AppTerminate()) {
      end_program();
      return true;  // only reached in tests, where ending is only recorded
    }
    if (kit::MilliSecs() - start < 11) kit::Delay(1);
  } while (kit::MilliSecs() - start < 11);
  return false;
}

}  // namespace

void zoom() {
  kit::Flip(1);
  display();
  kit::Image help = kit::LoadImage(gdata + "images/help0.png", 0);
  if (!help) return;
  kit::MidHandleImage(help);
  // Only presses made during the zoom count.
  kit::MouseHit(1);
  kit::KeyHit(kit::KEY_ESCAPE);
  for (int s = 1; s <= 200; ++s) {
    int start = kit::MilliSecs();
    kit::SetScale(s / 200.0f, s / 200.0f);
    kit::DrawImage(help, kit::kSmallWidth / 2, kit::kSmallHeight / 2);  // the middle of the small screen
    kit::Flip(1);
    if (zoom_input(start)) break;
  }
  kit::SetScale(1, 1);
  kit::DropInput();  // nothing pressed during the zoom is acted on afterwards
}

}  // namespace game
