// Saving and restoring a 300-piece jigsaw against loading its puzzle folder alone (load_fixed),
// and the first drawing of a full library page (90 thumbnails, the large mode) against decoding
// the same thumbnails. Saving is measured without the flush to the disk, which depends on the
// disk rather than on the game, and the flush is measured apart. Read the ratios printed at the
// end; every figure and its baseline come from the same run.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/deal_commands.h"
#include "state/game_state.h"
#include "app/restore_commands.h"
#include "kit/kit.h"
#include "kit/kit_test.h"
#include "model/board.h"
#include "model/puzzle_format.h"
#include "saves/saving.h"
#include "screens/library.h"
#include "screens/library_pages.h"
#include "shell/display_modes.h"
#include "bench/bench_table.h"
#include "bench/ratio_reporter.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPageThumbnails = 90;  // a full puzzle page in the large mode

std::string gtemp;           // the run's temporary folder, ends with "/"
std::string gplayed;         // the 300-piece puzzle on the table
std::string glibrary;        // a library root of 90 puzzle folders holding only their thumbnails
std::vector<std::string> gthumbnails;

// The data folder's biggest puzzle dealt, played on (pieces moved into groups and boxes), with a
// save folder of its own.
bool table_ready() {
  static const bool ready = [] {
    if (!bench::biggest_puzzle_dealt()) return false;
    gplayed = game::gname;
    for (int k = 1; k <= game::gtot; ++k) {
      game::gpiece[k].gp = k % 7 == 0 ? k / 7 : 0;
      game::gpiece[k].box = k % 11 == 0 ? 1 + k % 5 : 0;
    }
    game::gp_curr = game::gtot / 7;
    game::gsave_dir = gtemp + "save/";
    fs::create_directories(game::gsave_dir);
    return true;
  }();
  return ready;
}

// 90 puzzle folders whose thumbnails are the data folder's own, taken in turn.
bool library_ready() {
  static const bool ready = [] {
    std::vector<std::string> sources;
    for (const auto& entry : fs::directory_iterator(std::string(KOVRUNE_TEST_DATA) + "jigsaws")) {
      if (fs::exists(entry.path() / game::kThumbFile)) sources.push_back((entry.path() / game::kThumbFile).string());
    }
    if (sources.empty()) return false;
    glibrary = gtemp + "library/";
    for (int i = 0; i < kPageThumbnails; ++i) {
      const std::string folder = glibrary + "jigsaws/" + std::to_string(1000 + i) + "puzzle";
      fs::create_directories(folder);
      fs::copy_file(sources[i % sources.size()], folder + "/" + game::kThumbFile);
      gthumbnails.push_back(folder + "/" + game::kThumbFile);
    }
    return true;
  }();
  return ready;
}

void BM_LoadFixed(benchmark::State& state) {
  if (!table_ready()) return state.SkipWithError("no data folder with puzzles");
  for (auto _ : state) {
    if (!game::load_fixed(gplayed)) state.SkipWithError("the puzzle did not load");
  }
}
BENCHMARK(BM_LoadFixed)->Unit(benchmark::kMillisecond);

// The save command as the player gives it: the table drawn, the state file and the thumbnail
// written, and the working-on file; with or without the flush to the disk.
void save(benchmark::State& state, bool flush) {
  if (!table_ready()) return state.SkipWithError("no data folder with puzzles");
  kit::SetSyncForTest(flush);
  for (auto _ : state) game::save1();
  kit::SetSyncForTest(true);
}
void BM_Save(benchmark::State& state) { save(state, false); }
void BM_SaveAndFlush(benchmark::State& state) { save(state, true); }
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAndFlush)->Unit(benchmark::kMillisecond);

// The restore: the saved file read and checked, the puzzle loaded and the saved state put on it.
void BM_Restore(benchmark::State& state) {
  if (!table_ready()) return state.SkipWithError("no data folder with puzzles");
  game::save1();
  for (auto _ : state) game::load2(gplayed);
}
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond);

void BM_DecodeThumbnails(benchmark::State& state) {
  if (!library_ready()) return state.SkipWithError("no data folder with puzzles");
  for (auto _ : state) {
    for (const std::string& path : gthumbnails) benchmark::DoNotOptimize(kit::LoadPixmap(path));
  }
}
BENCHMARK(BM_DecodeThumbnails)->Unit(benchmark::kMillisecond);

// A full page of the large mode drawn for the first time (the list built and every thumbnail
// loaded), or drawn again.
void library_page(benchmark::State& state, bool first) {
  if (!library_ready() || !table_ready()) return state.SkipWithError("no data folder with puzzles");
  const std::string data = game::gnew;
  game::gnew = glibrary;
  if (game::gfull_screen == 0) game::full_screen();
  game::gnew_page = 0;
  game::new_display(game::kStateNew1);
  for (auto _ : state) {
    if (first) game::gnew_page = 0;
    game::new_display(game::kStateNew1);
  }
  state.counters["entries"] = static_cast<double>(game::gnew_list.size());
  game::gnew = data;
  game::full_screen();
}
void BM_LibraryFirstPage(benchmark::State& state) { library_page(state, true); }
void BM_LibraryPageAgain(benchmark::State& state) { library_page(state, false); }
BENCHMARK(BM_LibraryFirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryPageAgain)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::string pattern = (fs::temp_directory_path() / "kovrune_saves_bench_XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return 1;
  gtemp = pattern + "/";
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter({
      {"BM_Restore", "BM_LoadFixed", "restore / load_fixed", 2, " (target at most 1.2)"},
      {"BM_Save", "BM_LoadFixed", "save, without the flush to the disk / load_fixed", 2, " (target at most 0.5)"},
      {"BM_SaveAndFlush", "BM_LoadFixed", "save with the flush to the disk / load_fixed", 2},
      {"BM_LibraryFirstPage", "BM_DecodeThumbnails", "first drawing of a 90-thumbnail page / decoding them", 2,
       " (target at most 1.3)"},
      {"BM_LibraryPageAgain", "BM_DecodeThumbnails", "the page drawn again / decoding its thumbnails", 3},
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::error_code ignored;
  fs::remove_all(gtemp, ignored);
  return 0;
}
