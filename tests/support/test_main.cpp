// Every test program runs headless: SDL's dummy video and audio drivers, and no input wait that
// could hang when a test forgot to queue an event.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/startup.h"
#include "kit/kit.h"
#include "kit/kit_test.h"

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  kit::SetNonBlockingForTest(true);
  game::launch_states();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
