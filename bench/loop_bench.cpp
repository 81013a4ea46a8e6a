// The main loop's cost: one pass over a table of 300 pieces against a pass that only clears and
// presents, and the processor time of the game idling on the table at 50 passes a second.
// Headless (SDL's dummy video and audio drivers, software renderer); read the figures as ratios.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/main_loop.h"
#include "app/preferences.h"
#include "app/resources.h"
#include "app/startup.h"
#include "kit/kit.h"
#include "model/board.h"
#include "model/dealing.h"
#include "model/puzzle_loader.h"

namespace {

// The puzzle of the data folder with the most pieces (at most 300).
std::string biggest_puzzle(const std::string& data) {
  std::string best;
  int best_n = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(data + "jigsaws", ec)) {
    std::ifstream in(entry.path() / "pieces.txt");
    int rows = 0, cols = 0;
    in >> rows >> cols;
    if (rows * cols > best_n && rows * cols <= game::kMaxPieces) {
      best_n = rows * cols;
      best = entry.path().filename().string();
    }
  }
  return best;
}

// The game on the table with a dealt puzzle, as after the opening show.
bool table_ready() {
  static bool ready = false;
  if (ready) return true;
  kit::Graphics(800, 600, 0, 60);
  game::gdata = KOVRUNE_TEST_DATA;
  game::gnew = game::gdata;
  std::string name = biggest_puzzle(game::gdata);
  if (name.empty()) return false;
  game::gsound = 0;
  game::load_fonts();
  game::load_start_pictures();
  game::init();
  game::gname = name;
  if (!game::load_fixed(name)) return false;
  game::shuffle();
  game::all();
  game::gstate = "jigsaw";
  game::gstart = 0;
  game::gmouse_visible = 1;
  game::gfinale = 1;
  game::set_end_for_test(false);
  kit::MoveMouse(400, 300);
  ready = true;
  return true;
}

void BM_ClearAndPresent(benchmark::State& state) {
  if (!table_ready()) return state.SkipWithError("no data folder with puzzles");
  for (auto _ : state) {
    kit::Cls();
    kit::Flip(1);
  }
}
BENCHMARK(BM_ClearAndPresent)->Unit(benchmark::kMicrosecond);

void BM_MainPassOnTable(benchmark::State& state) {
  if (!table_ready()) return state.SkipWithError("no data folder with puzzles");
  kit::SetNonBlockingForTest(true);  // no event wait: the pass's own work only
  for (auto _ : state) game::main_pass();
  state.counters["pieces"] = game::gtot;
}
BENCHMARK(BM_MainPassOnTable)->Unit(benchmark::kMicrosecond);

double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The real loop, paced by the 50 Hz timer, for state.range(0) seconds of wall time.
void BM_IdleOnTable(benchmark::State& state) {
  if (!table_ready()) return state.SkipWithError("no data folder with puzzles");
  kit::SetNonBlockingForTest(false);
  kit::Timer timer = kit::CreateTimer(50);
  for (auto _ : state) {
    int passes = 0;
    double cpu0 = cpu_seconds();
    int start = kit::MilliSecs();
    while (kit::MilliSecs() - start < state.range(0) * 1000) {
      game::main_pass();
      ++passes;
    }
    double wall = (kit::MilliSecs() - start) / 1000.0;
    state.counters["cpu_ms_per_s"] = (cpu_seconds() - cpu0) * 1000 / wall;
    state.counters["passes_per_s"] = passes / wall;
  }
  kit::SetNonBlockingForTest(true);
}
BENCHMARK(BM_IdleOnTable)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
