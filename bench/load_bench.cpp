// Loading a 300-piece puzzle (load_fixed: every picture decoded once, made into an image and
// analysed for its colour) against merely decoding the same 300 PNG files. The figure to read is
// the ratio printed at the end; both are measured in the same run.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/deal_commands.h"
#include "bench/ratio_reporter.h"
#include "kit/kit.h"
#include "model/board.h"
#include "model/puzzle_format.h"
#include "state/game_state.h"

namespace {

constexpr int kRows = 15, kCols = 20, kWidth = 50, kHeight = 40;
const std::string kName = "bench300";

std::string groot;  // the temporary library root, ends with "/"

// A piece: an oval of photograph-like colour (a gradient with noise) on black.
kit::Pixmap piece_picture(int k) {
  kit::Pixmap pixmap = kit::CreatePixmap(kWidth, kHeight, 0xFF000000u);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const float dx = (x - kWidth / 2.0f) / (kWidth / 2.0f - 3);
      const float dy = (y - kHeight / 2.0f) / (kHeight / 2.0f - 3);
      if (dx * dx + dy * dy > 1.0f) continue;
      const int r = (k * 7 + x * 3 + kit::Rand(0, 20)) % 256;
      const int g = (k * 3 + y * 4 + kit::Rand(0, 20)) % 256;
      const int b = (x + y + kit::Rand(0, 20)) % 256 | 1;
      kit::WritePixel(pixmap, x, y, 0xFF000000u | r << 16 | g << 8 | b);
    }
  }
  return pixmap;
}

void make_puzzle() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kovrune_bench_XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  groot = pattern + "/";
  const std::string dir = groot + "jigsaws/" + kName;
  std::filesystem::create_directories(dir);
  game::puzzle_cut cut;
  cut.rows = kRows;
  cut.cols = kCols;
  cut.cell_w = kWidth;
  cut.cell_h = kHeight;
  cut.home_x.assign(kRows * kCols + 1, 0);
  cut.home_y.assign(kRows * kCols + 1, 0);
  kit::SeedRnd(5);
  for (int k = 1; k <= kRows * kCols; ++k) {
    cut.home_x[k] = 40 + (k - 1) % kCols * (kWidth - 14);
    cut.home_y[k] = 40 + (k - 1) / kCols * (kHeight - 12);
    kit::SavePixmapPNG(piece_picture(k), dir + "/" + game::piece_file(k), 5);
  }
  if (!game::write_cut(dir + "/" + game::kPiecesFile, cut)) std::abort();
  kit::SavePixmapPNG(kit::CreatePixmap(game::kThumbWidth, game::kThumbHeight, 0xFF808080u),
                     dir + "/" + game::kThumbFile, 5);
  game::gdata = groot;
}

void BM_DecodeOnly(benchmark::State& state) {
  const std::string dir = groot + "jigsaws/" + kName + "/";
  for (auto _ : state) {
    for (int k = 1; k <= kRows * kCols; ++k) {
      kit::Pixmap pixmap = kit::LoadPixmap(dir + std::to_string(k) + ".png");
      benchmark::DoNotOptimize(pixmap);
    }
  }
}
BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMillisecond);

void BM_LoadFixed(benchmark::State& state) {
  for (auto _ : state) {
    game::gname = kName;
    if (!game::load_fixed(kName)) state.SkipWithError("the puzzle did not load");
  }
}
BENCHMARK(BM_LoadFixed)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  kit::Graphics(800, 600);  // images need the renderer
  make_puzzle();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter("BM_LoadFixed", "BM_DecodeOnly", "load_fixed / decode only", 2, " (target at most 1.30)");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(groot, ignored);
  return 0;
}
