// The main loop's cost on a table of 300 pieces: a pass that carries one piece a few pixels on
// and a pass over a still table, each against a bare pass that clears the whole frame to a new
// colour and shows it; the processor time and the wake-ups of the game idling on the table
// against a loop that only waits for events, and of bare passes 50 times a second; its peak and
// private memory against the size of its piece pictures.
// Headless by default (SDL's dummy video and audio drivers, software renderer); with
// SDL_VIDEODRIVER=x11 under Xvfb it draws and waits as the game does in a window. Read the
// figures as ratios to their baselines.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "app/main_loop.h"
#include "bench/bench_table.h"
#include "bench/ratio_reporter.h"
#include "kit/kit.h"
#include "kit/kit_test.h"
#include "model/board.h"
#include "shell/end_program.h"
#include "state/game_state.h"

namespace {

// The game on the table with a dealt puzzle, as after the opening show.
bool table_ready() {
  if (!bench::biggest_puzzle_dealt()) return false;
  game::gstart = 0;
  game::gmouse_visible = 1;
  game::gfinale = 1;
  game::set_end_for_test(false);
  kit::MoveMouse(400, 300);
  return true;
}

// The video driver and renderer the run draws with: "dummy" headless, where SDL draws with its
// software renderer; under X the kit takes an accelerated renderer when it is really one.
std::string video_driver() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return std::string("video driver ") + (driver ? driver : "default") + ", renderer " + kit::RendererName();
}

// The bare pass: the whole frame cleared to another colour than the last one, and shown.
void clear_and_present() {
  static int shade = 0;
  shade ^= 1;
  kit::SetClsColor(shade, 0, 0);
  kit::Cls();
  kit::Flip(1);
}

void BM_ClearAndPresent(benchmark::State& state) {
  if (!table_ready()) return state.SkipWithError("no data folder with puzzles");
  for (auto _ : state) clear_and_present();
  state.SetLabel(video_driver());
}
BENCHMARK(BM_ClearAndPresent)->Unit(benchmark::kMicrosecond);

// A pass over the still table: the frame is worked out and found to be the one on screen.
void BM_MainPassOnTable(benchmark::State& state) {
  if (!table_ready()) return state.SkipWithError("no data folder with puzzles");
  kit::SetNonBlockingForTest(true);  // no event wait: the pass's own work only
  for (auto _ : state) game::main_pass();
  state.counters["pieces"] = game::gtot;
  state.SetLabel(video_driver());
}
BENCHMARK(BM_MainPassOnTable)->Unit(benchmark::kMicrosecond);

// Picks up the topmost piece with a click at its centre; false when nothing was picked up.
bool pick_up_top_piece() {
  const game::piece_type& top = game::gpiece[game::gz[game::gtot]];
  kit::PostMouseMove(top.x, top.y);
  kit::PostMouseButton(1, true);
  kit::PostMouseButton(1, false);
  for (int i = 0; i < 4; ++i) game::main_pass();
  return game::gmov != 0;
}

// A pass with one piece carried, the pointer a few pixels on from the last pass, as when the
// player drags a piece across the table.
void BM_PassCarryingOnePiece(benchmark::State& state) {
  if (!table_ready()) return state.SkipWithError("no data folder with puzzles");
  kit::SetNonBlockingForTest(true);
  if (!pick_up_top_piece()) return state.SkipWithError("no piece picked up");
  int step = 0;
  for (auto _ : state) {
    step = (step + 1) % 200;
    kit::PostMouseMove(200 + 2 * step, 200 + step);
    game::main_pass();
  }
  game::gmov = 0;  // laid down where it is, without joining
  state.SetLabel(video_driver());
}
BENCHMARK(BM_PassCarryingOnePiece)->Unit(benchmark::kMicrosecond);

double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Voluntary context switches of every thread of the process so far: each a sleep it woke from.
double wakeups() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_nvcsw);
}

// Passes until ms of wall time have passed: a pass that waits for input alone sleeps until then,
// when a thread of the benchmark posts an event (its own two wake-ups are counted). The number of
// passes.
template <typename Pass>
int passes_for(int ms, Pass pass) {
  const int end = kit::MilliSecs() + ms;
  std::thread alarm([end] {
    std::this_thread::sleep_for(std::chrono::milliseconds(end - kit::MilliSecs()));
    kit::PostTick();
  });
  int passes = 0;
  while (kit::MilliSecs() < end) {
    pass();
    ++passes;
  }
  alarm.join();
  return passes;
}

// Passes for state.range(0) seconds of wall time with the 50 Hz timer held, after a second to
// settle (the deal's table drawn and shown): processor time and wake-ups per second of wall time,
// and passes per second. Under a window system SDL blocks in the event wait; with the dummy video
// driver it polls the queue every millisecond instead.
template <typename Pass>
void idle(benchmark::State& state, Pass pass) {
  if (!table_ready()) return state.SkipWithError("no data folder with puzzles");
  kit::SetNonBlockingForTest(false);
  kit::Timer timer = kit::CreateTimer(50);
  for (auto _ : state) {
    state.PauseTiming();
    passes_for(1000, pass);
    state.ResumeTiming();
    const double cpu0 = cpu_seconds(), woken0 = wakeups();
    const int start = kit::MilliSecs();
    const int passes = passes_for(int(state.range(0)) * 1000, pass);
    const double wall = (kit::MilliSecs() - start) / 1000.0;
    state.counters["cpu_ms_per_s"] = (cpu_seconds() - cpu0) * 1000 / wall;
    state.counters["wakeups_per_s"] = (wakeups() - woken0) / wall;
    state.counters["passes_per_s"] = passes / wall;
  }
  kit::SetNonBlockingForTest(true);
  state.SetLabel(video_driver());
}

// The baselines: a loop that only waits for events (no tick wakes it), and bare passes that
// clear the whole frame to a new colour and show it at every tick. All three run equally long
// and count the processor time of every thread of the process, so their figures compare as they
// stand.
void BM_IdleWaiting(benchmark::State& state) {
  idle(state, [] { kit::WaitEvent(kit::WAIT_INPUT); });
}
BENCHMARK(BM_IdleWaiting)->Arg(10)->Iterations(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_IdleClearing(benchmark::State& state) {
  idle(state, [] {
    clear_and_present();
    kit::WaitEvent(kit::WAIT_TICK);
  });
}
BENCHMARK(BM_IdleClearing)->Arg(10)->Iterations(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The real loop on the still table.
void BM_IdleOnTable(benchmark::State& state) { idle(state, game::main_pass); }
BENCHMARK(BM_IdleOnTable)->Arg(10)->Iterations(1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// Private (anonymous) memory of the process in bytes, from /proc/self/smaps_rollup; 0 when it
// cannot be read.
double private_bytes() {
  std::ifstream rollup("/proc/self/smaps_rollup");
  std::string name;
  double kib = 0;
  while (rollup >> name) {
    if (name == "Anonymous:" && rollup >> kib) return kib * 1024;
    rollup.ignore(1 << 16, '\n');
  }
  return 0;
}

// The game's peak and private memory with the 300-piece table up and played on, against the
// bytes of the piece pictures themselves (four per pixel): what the game holds beyond its
// pictures shows in the ratio.
void BM_PeakMemory(benchmark::State& state) {
  if (!table_ready()) return state.SkipWithError("no data folder with puzzles");
  double picture_bytes = 0;
  for (int i = 1; i <= game::gtot; ++i) {
    picture_bytes += 4.0 * kit::ImageWidth(game::gpiece[i].img) * kit::ImageHeight(game::gpiece[i].img);
  }
  kit::SetNonBlockingForTest(true);  // the passes draw; they need no events
  for (auto _ : state) game::main_pass();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double peak_bytes = usage.ru_maxrss * 1024.0;
  state.counters["peak_MB"] = peak_bytes / 1e6;
  state.counters["private_MiB"] = private_bytes() / (1 << 20);
  state.counters["pictures_MB"] = picture_bytes / 1e6;
  state.counters["peak_per_picture_byte"] = peak_bytes / picture_bytes;
  state.counters["private_per_picture_byte"] = private_bytes() / picture_bytes;
  state.SetLabel(video_driver());
}
BENCHMARK(BM_PeakMemory)->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace

// Headless unless SDL_VIDEODRIVER says otherwise (for instance "x11" under Xvfb).
int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter(
      {{"BM_PassCarryingOnePiece", "BM_ClearAndPresent", "pass carrying one piece / bare pass", 2},
       {"BM_MainPassOnTable", "BM_ClearAndPresent", "pass on the still table / bare pass", 2},
       {"BM_IdleOnTable", "BM_IdleWaiting", "idle on the table / only waiting for events", 2},
       {"BM_IdleClearing", "BM_IdleWaiting", "idle bare passes at 50 a second / only waiting for events", 2}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
