// The table the play, box and main-loop benchmarks measure: the data folder's biggest puzzle (at
// most 300 pieces), loaded, dealt with a fixed seed and all on show, in an 800 × 600 display; and
// the baseline their routines are read against, one pass's drawing of that table.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/deal_commands.h"
#include "app/startup.h"
#include "kit/kit.h"
#include "model/board.h"
#include "model/dealing.h"
#include "model/puzzle_format.h"
#include "play/visibility.h"
#include "shell/resources.h"
#include "shell/table_drawing.h"
#include "state/game_state.h"

namespace bench {

// The puzzle of the data folder with the most pieces (at most 300).
inline std::string biggest_puzzle(const std::string& data) {
  std::string best;
  int best_n = 0;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(data + "jigsaws", ec)) {
    game::puzzle_cut cut;
    std::string problem;
    if (!game::read_cut((entry.path() / game::kPiecesFile).string(), cut, problem)) continue;
    if (cut.rows * cut.cols > best_n) {
      best_n = cut.rows * cut.cols;
      best = entry.path().filename().string();
    }
  }
  return best;
}

// Opens the display and deals the biggest puzzle onto the table; false without a data folder.
inline bool deal_biggest_puzzle() {
  kit::Graphics(800, 600, 0, 60);
  game::launch_states();
  game::gdata = KOVRUNE_TEST_DATA;
  const std::string name = biggest_puzzle(game::gdata);
  if (name.empty()) return false;
  game::gsound = 0;
  game::load_fonts();
  game::load_start_pictures();
  game::load_swatch();
  game::gname = name;
  if (!game::load_fixed(name)) return false;
  kit::SeedRnd(12);
  game::shuffle();
  game::all();
  game::gstate = game::game_state::jigsaw;
  return true;
}

// deal_biggest_puzzle on the first call of the run; later calls only give its answer and leave the
// table as the benchmarks before them left it.
inline bool biggest_puzzle_dealt() {
  static const bool dealt = deal_biggest_puzzle();
  return dealt;
}

// The baseline: the dealt table drawn whole (display) and the frame shown, since the renderer
// queues drawing until then. Each pass has a table of another colour than the last: a frame drawn
// as the one on screen would be neither drawn nor shown. Register it with
// BENCHMARK(bench::BM_DisplayTable).
inline void BM_DisplayTable(benchmark::State& state) {
  if (!biggest_puzzle_dealt()) return state.SkipWithError("no data folder with puzzles");
  game::gstart_message = 0;
  for (auto _ : state) {
    game::gred ^= 1;
    game::display();
    kit::Flip(-1);
  }
  state.counters["pieces"] = game::gtot;
}

}  // namespace bench
