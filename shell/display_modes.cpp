// Opening the display in the small or large mode, in a window or full screen.
#include "shell/display_modes.h"

#include <string>

#include "kit/kit.h"
#include "shell/messages.h"
#include "shell/refresh_rate.h"
#include "state/game_state.h"

namespace game {

int gfull_screen;
int gwindow;

namespace {

// The highest refresh rate the display offers for width × height at depth bits; 0 for none.
int best_rate(int width, int height, int depth) {
  int best = 0;
  for (const kit::GraphicsMode& m : kit::GraphicsModes()) {
    if (m.width == width && m.height == height && m.depth == depth && m.hertz > best) best = m.hertz;
  }
  return best;
}

}  // namespace

// The window case asks for depth 0 at 60 Hz. Full screen uses the forced rate at 32 bits when one
// is set, the only case that returns 0; otherwise it takes the best listed rate at 32 bits, then
// at 16 bits, and else 32 bits at 60 Hz.
int graphics_set(int width, int height) {
  if (gwindow == 1) {
    kit::Graphics(width, height, 0, 60);
    return 1;
  }
  if (grefresh_rate > 0) {
    kit::Graphics(width, height, 32, grefresh_rate);
    return 0;
  }
  // For 1024 × 768 listed at 32 bits with 60 and 75 Hz, the mode opens at 75; when only 16-bit
  // modes are listed, it opens at their best rate.
  for (int depth : {32, 16}) {
    int rate = best_rate(width, height, depth);
    if (rate > 0) {
      kit::Graphics(width, height, depth, rate);
      return 1;
    }
  }
  kit::Graphics(width, height, 32, 60);
  return 1;
}

void display_modes_at_launch() {
  gfull_screen = 0;
  gwindow = 1;
}

void open_display() {
  gwindow = gwindow0;
  if (gfull_screen0 == 0) {
    gfull_screen = 0;
    // A forced rate in the small full-screen mode is dropped: the display reopens as a 60 Hz
    // window and gwindow records it.
    if (graphics_set(kit::kSmallWidth, kit::kSmallHeight) == 0) {
      kit::Graphics(kit::kSmallWidth, kit::kSmallHeight, 0, 60);
      gwindow = 1;
    }
  } else {
    gfull_screen = 1;
    graphics_set(kit::kLargeWidth, kit::kLargeHeight);
  }
}

void screen_set() {
  if (gfull_screen == 1) {
    graphics_set(kit::kLargeWidth, kit::kLargeHeight);
  } else {
    graphics_set(kit::kSmallWidth, kit::kSmallHeight);
  }
}

void window() {
  // gwindow picks window or full screen and gfull_screen picks the size; either toggle reopens the
  // display with both.
  gwindow = gwindow == 1 ? 0 : 1;
  screen_set();
}

void full_screen() {
  gfull_screen = gfull_screen == 1 ? 0 : 1;
  screen_set();
}

void f2() {
  set_message("width:" + std::to_string(kit::GraphicsWidth()) + " height:" + std::to_string(kit::GraphicsHeight()) +
              " depth:" + std::to_string(kit::GraphicsDepth()) + " freq:" + std::to_string(kit::GraphicsHertz()));
}

}  // namespace game
