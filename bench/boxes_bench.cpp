// The boxes on a table of 300 pieces, every one of them counted as loose (none on the border), each
// against the drawing of one pass of the table measured in the same run:
// - dealing the box screen's list out (ord_init: build, 30,000 random swaps, lay out with the pile);
// - that plus drawing the whole box screen and showing the frame, which is what the box screen's
//   own pass costs in place of the table's;
// - tidying the 300 pieces into the middle of the table (30,000 swaps, then placing).
// Headless (SDL's dummy video and audio drivers, software renderer); read the ratios.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/bench_table.h"
#include "bench/ratio_reporter.h"
#include "boxes/box_lists.h"
#include "boxes/box_screen.h"
#include "boxes/tidy.h"
#include "kit/kit.h"
#include "model/board.h"
#include "model/box_contents.h"
#include "shell/table_drawing.h"
#include "state/game_state.h"

// First, while the table lies as dealt.
BENCHMARK(bench::BM_DisplayTable)->Unit(benchmark::kMicrosecond);

namespace {

// The dealt table with every piece loose and off the border, so that all of them enter the list.
bool pieces_ready() {
  if (!bench::biggest_puzzle_dealt()) return false;
  for (int k = 1; k <= game::gtot; ++k) {
    game::gpiece[k].edge = 0;
    game::gpiece[k].gp = 0;
    game::gpiece[k].box = 0;
    game::gpiece[k].visible = 1;
  }
  return true;
}

void BM_OrdInit(benchmark::State& state) {
  if (!pieces_ready()) return state.SkipWithError("no data folder with puzzles");
  for (auto _ : state) game::ord_init();
  state.counters["listed"] = game::gord_pce_n;
  state.counters["piled"] = game::gord_k;
}
BENCHMARK(BM_OrdInit)->Unit(benchmark::kMicrosecond);

void BM_OrdInitAndBoxScreen(benchmark::State& state) {
  if (!pieces_ready()) return state.SkipWithError("no data folder with puzzles");
  for (auto _ : state) {
    game::ord_init();
    game::box_display();
    kit::Flip(-1);
  }
  state.counters["listed"] = game::gord_pce_n;
}
BENCHMARK(BM_OrdInitAndBoxScreen)->Unit(benchmark::kMicrosecond);

void BM_Tidy(benchmark::State& state) {
  if (!pieces_ready()) return state.SkipWithError("no data folder with puzzles");
  game::gmx = 400;  // the middle of the table, as recorded when help opened
  game::gmy = 300;
  for (auto _ : state) game::tidy();
  state.counters["pieces"] = game::gtot;
  state.counters["heap"] = game::gtidy.k;
}
BENCHMARK(BM_Tidy)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter(
      {{"BM_OrdInit", "bench::BM_DisplayTable", "ord_init of 300 / display", 3},
       {"BM_OrdInitAndBoxScreen", "bench::BM_DisplayTable", "ord_init + box_display of 300 / display", 3},
       {"BM_Tidy", "bench::BM_DisplayTable", "tidy of 300 / display", 3}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
