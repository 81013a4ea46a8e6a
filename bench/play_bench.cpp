// Play on a table of 300 pieces: finding the piece under the pointer (the whole drawing order
// searched with the pixel test, the pointer over empty table) and dropping a group of 299 pieces
// beside the last loose one, each against the drawing of one pass (display, then the frame shown)
// measured in the same run. Headless (SDL's dummy video and audio drivers, software renderer);
// read the ratios.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/bench_table.h"
#include "bench/ratio_reporter.h"
#include "kit/kit.h"
#include "model/board.h"
#include "play/joining.h"
#include "play/picking.h"
#include "state/game_state.h"

namespace {

// A dealt puzzle on the table, everything on show.
bool table_ready() {
  if (!bench::biggest_puzzle_dealt()) return false;
  game::gstart_message = 0;
  return true;
}

// A spot of the table where no piece lies, so that a search looks at every piece.
bool empty_spot() {
  for (int y = 5; y < 600; y += 7) {
    for (int x = 5; x < 800; x += 7) {
      game::g_mx = x;
      game::g_my = y;
      if (game::which() == 0) return true;
    }
  }
  return false;
}

BENCHMARK(bench::BM_DisplayTable)->Unit(benchmark::kMicrosecond);

void BM_FindPieceOverEmptyTable(benchmark::State& state) {
  if (!table_ready()) return state.SkipWithError("no data folder with puzzles");
  if (!empty_spot()) return state.SkipWithError("no empty spot on the table");
  for (auto _ : state) benchmark::DoNotOptimize(game::which());
  state.counters["pieces"] = game::gtot;
}
BENCHMARK(BM_FindPieceOverEmptyTable)->Unit(benchmark::kMicrosecond);

// Every piece but the last at home in one upright group, the last one loose beside its place.
void lay_out_group_of_all_but_last() {
  using game::gpiece;
  for (int k = 1; k <= game::gtot; ++k) {
    gpiece[k].x = gpiece[k].x0;
    gpiece[k].y = gpiece[k].y0;
    gpiece[k].a = 0;
    gpiece[k].gp = k < game::gtot ? 1 : 0;
    gpiece[k].visible = 1;
  }
  gpiece[game::gtot].x += 4;
  gpiece[game::gtot].y -= 3;
  game::gp_curr = 1;
  game::gmov = 1;
}

void BM_DropGroupOf299(benchmark::State& state) {
  if (!table_ready()) return state.SkipWithError("no data folder with puzzles");
  for (auto _ : state) {
    state.PauseTiming();
    lay_out_group_of_all_but_last();
    state.ResumeTiming();
    game::process();
  }
  if (game::gpiece[game::gtot].gp != game::gpiece[1].gp) state.SkipWithError("the last piece did not join");
  game::gmov = 0;
  state.counters["pieces"] = game::gtot;
}
BENCHMARK(BM_DropGroupOf299)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  // Each play routine's time as a share of one pass's drawing.
  RatioReporter reporter(
      {{"BM_FindPieceOverEmptyTable", "bench::BM_DisplayTable", "find the piece under the pointer / display", 3},
       {"BM_DropGroupOf299", "bench::BM_DisplayTable", "drop a group of 299 / display", 3}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
