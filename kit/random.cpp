// The millisecond clock, sleeping and the random number generator.
#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "kit/internal.h"
#include "kit/kit.h"
#include "kit/kit_test.h"

namespace kit {

namespace {

using Clock = std::chrono::steady_clock;

// The one generator behind Rand; SeedRnd makes its sequence repeatable.
std::mt19937 gRandom;
// The clock starts at the wall clock's milliseconds within the last 2^30 (about 12 days), so it
// reads differently at every launch and seeding the generator with it gives a new deal each
// time; from there it runs on the steady clock and stays within the int range for 12 days more.
const Clock::time_point gClockStart = Clock::now();
const int gClockBase = static_cast<int>(
    std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count() %
    (1 << 30));
// A test's frozen clock, or -1 when the real clock runs.
int gFrozenMillis = -1;

}  // namespace

int Rand(int lo, int hi) {
  if (lo > hi) std::swap(lo, hi);
  return std::uniform_int_distribution<int>(lo, hi)(gRandom);
}

void SeedRnd(int seed) { gRandom.seed(static_cast<std::mt19937::result_type>(seed)); }

RandStream::RandStream() : state_(uint64_t(gRandom()) << 32 | gRandom()) {}

int MilliSecs() {
  if (gFrozenMillis >= 0) return gFrozenMillis;
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - gClockStart);
  return gClockBase + static_cast<int>(elapsed.count());
}

void Delay(int ms) {
  if (ms <= 0) return;
  if (gFrozenMillis >= 0) {
    gFrozenMillis += ms;
    return;
  }
  // In short steps, so that a quit request ends the wait at once.
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  for (auto now = Clock::now(); now < end && !AppTerminate(); now = Clock::now())
    std::this_thread::sleep_for(std::min<Clock::duration>(end - now, std::chrono::milliseconds(20)));
}

void SetMilliSecsForTest(int ms) { gFrozenMillis = ms < 0 ? -1 : ms; }

namespace internal {

int FrozenClock() { return gFrozenMillis; }

Uint64 ClockMs() { return gFrozenMillis >= 0 ? Uint64(gFrozenMillis) : SDL_GetTicks64(); }

}  // namespace internal

}  // namespace kit
