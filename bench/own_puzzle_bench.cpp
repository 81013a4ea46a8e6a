// From the click on a size to the dealt table: a 4000 × 3000 photograph dropped on the window is
// cut into 300 pieces in the game's own process, written into the player's own library, loaded,
// dealt, and the table drawn and shown. The baseline is decoding that photograph once, whole. The
// photograph is the walled city of art/photos, enlarged by ImageMagick at the start of the run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "app/drop_commands.h"
#include "app/startup.h"
#include "bench/ratio_reporter.h"
#include "cutter/photo.h"
#include "kit/kit.h"
#include "model/board.h"
#include "shell/resources.h"
#include "shell/table_drawing.h"
#include "state/game_state.h"

namespace {

namespace fs = std::filesystem;

std::string gtemp;   // the run's temporary folder, ends with "/"
std::string gphoto;  // the 4000 × 3000 JPEG

bool photo_ready() {
  static const bool ready = [] {
    char pattern[] = "/tmp/kovrune-own-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return false;
    gtemp = std::string(pattern) + "/";
    gphoto = gtemp + "photo.jpg";
    const std::string command = "/usr/bin/convert '" + std::string(KOVRUNE_SOURCE_DIR) +
                                "art/photos/walled-city.jpg' -resize '4000x3000!' -quality 90 '" + gphoto + "'";
    return std::system(command.c_str()) == 0 && fs::exists(gphoto);
  }();
  return ready;
}

// The game as start-up leaves it, with its own library in the run's folder.
bool game_ready() {
  static const bool ready = [] {
    if (!photo_ready()) return false;
    kit::Graphics(800, 600, 0, 60);
    game::launch_states();
    game::gdata = KOVRUNE_TEST_DATA;
    game::gown = gtemp + "own/";
    game::gsave_dir = gtemp + "save/";
    fs::create_directories(game::gsave_dir);
    game::gsound = 0;
    game::load_fonts();
    game::load_start_pictures();
    game::load_swatch();
    game::gstate = game::game_state::jigsaw;
    return true;
  }();
  return ready;
}

// The photograph decoded whole, as the cut did before it learnt to shrink it while decoding.
void BM_DecodePhoto(benchmark::State& state) {
  if (!photo_ready()) return state.SkipWithError("cannot make the photograph (ImageMagick's convert)");
  for (auto _ : state) {
    std::string error;
    kit::Pixmap photo = cut::load_photo(gphoto, error, {}, 1);
    if (!photo) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(photo);
  }
}
BENCHMARK(BM_DecodePhoto)->Unit(benchmark::kMillisecond)->Iterations(5)->MeasureProcessCPUTime();

void BM_ClickToDealtTable(benchmark::State& state) {
  if (!game_ready()) return state.SkipWithError("cannot make the photograph or open the game");
  for (auto _ : state) {
    game::gdropped = gphoto;
    game::cut_dropped(300);  // the cut runs on a thread of its own; the loop settles it when it ends
    while (game::drop_work_under_way()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      game::settle_drop_work();
    }
    game::display();
    kit::Flip(-1);
    state.PauseTiming();
    if (game::gtot < 280) state.SkipWithError("the photograph was not dealt in about 300 pieces");
    std::error_code ignored;
    fs::remove_all(game::gown, ignored);  // every run cuts a first own puzzle
    state.ResumeTiming();
  }
}
// The processor time of the whole process: the cut's thread included.
BENCHMARK(BM_ClickToDealtTable)->Unit(benchmark::kMillisecond)->Iterations(5)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter("BM_ClickToDealtTable", "BM_DecodePhoto", "click on 300 to the dealt table / decode only", 2,
                         " (at most 1 s wanted)");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::error_code ignored;
  if (!gtemp.empty()) fs::remove_all(gtemp, ignored);
  return 0;
}
