// The threads test program runs headless, as every test program does: SDL's dummy video and audio
// drivers. It stands on the floors up to the cutter alone, so that a ThreadSanitizer build of it
// needs nothing above them.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
