// Saving and restoring a 300-piece jigsaw against loading its puzzle folder alone (load_fixed),
// writing the recovery record of the same table against saving it,
// and the first drawing of a full library page (90 thumbnails, the large mode) against decoding
// the same thumbnails. Saving is measured without the flush to the disk, which depends on the
// disk rather than on the game, and the flush is measured apart. A full page drawn and shown with
// its badges (piece counts, the player's own marked) is set against the same page without them,
// and a page of a library that holds thousands of empty folders before its puzzles against a
// page of the puzzles alone. Read the ratios printed at the end; every figure and its baseline
// come from the same run.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/deal_commands.h"
#include "app/restore_commands.h"
#include "bench/bench_table.h"
#include "bench/ratio_reporter.h"
#include "kit/kit.h"
#include "kit/kit_test.h"
#include "model/board.h"
#include "model/puzzle_format.h"
#include "saves/recovery_record.h"
#include "saves/saving.h"
#include "screens/library.h"
#include "screens/library_pages.h"
#include "shell/display_modes.h"
#include "state/game_state.h"
#include "tests/support/table_data.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPageThumbnails = 90;  // a full puzzle page in the large mode
constexpr int kEmptyFolders = 5000;  // folders without a thumbnail, listed before the puzzles

std::string gtemp;     // the run's temporary folder, ends with "/"
std::string gplayed;   // the 300-piece puzzle on the table
std::string glibrary;  // a library root of 90 puzzle folders holding only their thumbnails
std::string gbadged;   // the same puzzles with their "pieces.txt", a tenth of them the player's own
std::string gcrowded;  // the same 90 behind 5000 empty folders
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

// 90 puzzle folders whose thumbnails are the data folder's own puzzles', taken in turn, in three
// libraries: with the thumbnails only; with "pieces.txt" too, every tenth in the player's own
// library ("own/"); and with the thumbnails behind 5000 empty folders.
bool library_ready() {
  static const bool ready = [] {
    std::vector<fs::path> sources;
    for (const auto& entry : fs::directory_iterator(std::string(KOVRUNE_TEST_DATA) + "jigsaws")) {
      if (fs::exists(entry.path() / game::kThumbFile) && fs::exists(entry.path() / game::kPiecesFile))
        sources.push_back(entry.path());
    }
    if (sources.empty()) return false;
    glibrary = gtemp + "library/";
    gbadged = gtemp + "badged/";
    gcrowded = gtemp + "crowded/";
    for (int i = 0; i < kPageThumbnails; ++i) {
      const std::string name = std::to_string(1000 + i) + "puzzle";
      const fs::path& source = sources[i % sources.size()];
      for (const std::string& root : {glibrary + "jigsaws/", gcrowded + "jigsaws/"}) {
        fs::create_directories(root + name);
        fs::copy_file(source / game::kThumbFile, root + name + "/" + game::kThumbFile);
      }
      gthumbnails.push_back(glibrary + "jigsaws/" + name + "/" + game::kThumbFile);
      const std::string badged = gbadged + (i % 10 == 0 ? "own/" : "jigsaws/") + name;
      fs::create_directories(badged);
      fs::copy_file(source / game::kThumbFile, badged + "/" + game::kThumbFile);
      fs::copy_file(source / game::kPiecesFile, badged + "/" + game::kPiecesFile);
    }
    for (const std::string& root : {glibrary, gbadged, gcrowded}) {
      fs::create_directories(root);
      fixture::link_data_beside(root);  // each root is the data folder while its pages are drawn
    }
    for (int i = 0; i < kEmptyFolders; ++i) fs::create_directories(gcrowded + "jigsaws/0100empty" + std::to_string(i));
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

// The recovery record of the same table, as the loop writes it once the table has stood still;
// with or without the flush to the disk, like the save.
void record(benchmark::State& state, bool flush) {
  if (!table_ready()) return state.SkipWithError("no data folder with puzzles");
  game::grecovery_dir = gtemp + "state/kovrune/";
  kit::SetSyncForTest(flush);
  for (auto _ : state) {
    if (!game::write_recovery_record()) state.SkipWithError("the record was not written");
  }
  kit::SetSyncForTest(true);
}
void BM_Record(benchmark::State& state) { record(state, false); }
void BM_RecordAndFlush(benchmark::State& state) { record(state, true); }
BENCHMARK(BM_Record)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordAndFlush)->Unit(benchmark::kMillisecond);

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

// How a page is drawn in a run: built afresh each time (the first drawing), or drawn again; and
// whether it is shown, the whole frame each time: the page then alternates between the
// new-puzzle page and the red kill page, so that no frame is the one already on the window.
struct page_run {
  bool first = false;
  bool shown = false;
};

// A full page of the large mode of the library at root, the player's own puzzles at root + "own/".
void library_page(benchmark::State& state, const std::string& root, page_run run) {
  if (!library_ready() || !table_ready()) return state.SkipWithError("no data folder with puzzles");
  const std::string data = game::gdata, own = game::gown;
  game::gdata = root;
  game::gown = root + "own/";
  if (game::gfull_screen == 0) game::full_screen();
  game::gnew_page = 0;
  game::new_display(game::game_state::new1);
  bool kill_page = false;
  for (auto _ : state) {
    if (run.first) game::gnew_page = 0;
    kill_page = run.shown && !kill_page;
    game::new_display(kill_page ? game::game_state::delete1 : game::game_state::new1);
    if (run.shown) kit::Flip(1);
  }
  state.counters["entries"] = static_cast<double>(game::gnew_list.size());
  game::gdata = data;
  game::gown = own;
  game::full_screen();
}
void BM_LibraryFirstPage(benchmark::State& state) { library_page(state, glibrary, {.first = true}); }
void BM_LibraryPageAgain(benchmark::State& state) { library_page(state, glibrary, {}); }
BENCHMARK(BM_LibraryFirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryPageAgain)->Unit(benchmark::kMillisecond);

// The page drawn and shown, without badges (no "pieces.txt", none of the player's own) and with.
void BM_PageShownWithoutBadges(benchmark::State& state) { library_page(state, glibrary, {.shown = true}); }
void BM_PageShownWithBadges(benchmark::State& state) { library_page(state, gbadged, {.shown = true}); }
BENCHMARK(BM_PageShownWithoutBadges)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageShownWithBadges)->Unit(benchmark::kMillisecond);

// The same 90 thumbnails behind 5000 folders that have none: the first drawing, and the page drawn
// and shown again, as fifty passes a second draw it.
void BM_CrowdedFirstPage(benchmark::State& state) { library_page(state, gcrowded, {.first = true}); }
void BM_CrowdedPageShown(benchmark::State& state) { library_page(state, gcrowded, {.shown = true}); }
BENCHMARK(BM_CrowdedFirstPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrowdedPageShown)->Unit(benchmark::kMillisecond);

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
      {"BM_Record", "BM_Save", "the recovery record, without the flush to the disk / the save", 3},
      {"BM_RecordAndFlush", "BM_SaveAndFlush", "the recovery record with the flush to the disk / the save", 3},
      {"BM_LibraryFirstPage", "BM_DecodeThumbnails", "first drawing of a 90-thumbnail page / decoding them", 2,
       " (target at most 1.3)"},
      {"BM_LibraryPageAgain", "BM_DecodeThumbnails", "the page drawn again / decoding its thumbnails", 3},
      {"BM_PageShownWithBadges", "BM_PageShownWithoutBadges", "a page drawn and shown with its badges / without", 2,
       " (target at most 1.1)"},
      {"BM_CrowdedFirstPage", "BM_LibraryFirstPage",
       "first drawing of a page behind 5000 empty folders / of the page alone", 2},
      {"BM_CrowdedPageShown", "BM_PageShownWithoutBadges",
       "the page behind 5000 empty folders drawn and shown again / the page alone", 2, " (a small multiple wanted)"},
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::error_code ignored;
  fs::remove_all(gtemp, ignored);
  return 0;
}
