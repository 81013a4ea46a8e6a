// The millisecond clock, sleeping and the random number generator.
#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "kit/kit.h"

namespace kit {

namespace {

using Clock = std::chrono::steady_clock;

// The one generator behind Rand; SeedRnd makes its sequence repeatable.
std::mt19937 gRandom;
// The clock counts from the program's start.
const Clock::time_point gClockStart = Clock::now();
// A test's frozen clock, or -1 when the real clock runs.
int gFrozenMillis = -1;

}  // namespace

int Rand(int lo, int hi) {
  if (lo > hi) std::swap(lo, hi);
  return std::uniform_int_distribution<int>(lo, hi)(gRandom);
}

void SeedRnd(int seed) { gRandom.seed(static_cast<std::mt19937::result_type>(seed)); }

int MilliSecs() {
  if (gFrozenMillis >= 0) return gFrozenMillis;
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - gClockStart);
  return static_cast<int>(elapsed.count());
}

void Delay(int ms) {
  if (ms <= 0) return;
  if (gFrozenMillis >= 0) {
    gFrozenMillis += ms;
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void SetMilliSecsForTest(int ms) { gFrozenMillis = ms < 0 ? -1 : ms; }

}  // namespace kit
