// Cutting a 300-piece puzzle (15 × 20) from a 1024 × 768 photograph, in-process and whole:
// decoding, scaling, drawing the tabs, finding every pixel's piece and writing the 302 PNG files.
// The baseline is decoding the same photograph alone; the ratio of the two is printed at the end.
// The cut's shape work alone (tabs and pixel ownership, no files) is measured too, to show where
// the time goes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/ratio_reporter.h"
#include "cutter/cutter.h"
#include "cutter/edges.h"
#include "cutter/labels.h"
#include "cutter/photo.h"

namespace {

const std::string kPhoto = std::string(KOVRUNE_SOURCE_DIR) + "art/photos/walled-city.jpg";  // 1024 × 768
const std::string kOutRoot = "/tmp/kovrune-cut-bench-" + std::to_string(getpid());

void BM_DecodePhoto(benchmark::State& state) {
  for (auto _ : state) {
    std::string error;
    kit::Pixmap photo = cut::load_photo(kPhoto, error);
    if (!photo) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(photo);
  }
}
BENCHMARK(BM_DecodePhoto)->Unit(benchmark::kMillisecond);

void BM_Cut300(benchmark::State& state) {
  cut::CutOptions options;
  options.photo = kPhoto;
  options.out = kOutRoot + "/walls";
  options.rows = 15;
  options.cols = 20;
  options.seed = 7;
  options.force = true;
  for (auto _ : state) {
    std::string summary, error;
    if (!cut::cut_puzzle(options, summary, error)) state.SkipWithError(error.c_str());
  }
}
BENCHMARK(BM_Cut300)->Unit(benchmark::kMillisecond);

void BM_Cut300ShapesOnly(benchmark::State& state) {
  std::string error;
  kit::Pixmap picture = cut::fit_to_table(cut::load_photo(kPhoto, error));
  cut::Grid grid{15, 20, double(picture->width), double(picture->height)};
  for (auto _ : state) {
    cut::EdgeSet edges = cut::make_edges(grid, 7);
    cut::LabelMap labels;
    if (!cut::label_pixels(grid, edges, labels, error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(labels.piece.data());
  }
}
BENCHMARK(BM_Cut300ShapesOnly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter("BM_Cut300", "BM_DecodePhoto", "300-piece cut / decode only", 1);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(kOutRoot, ignored);
  return 0;
}
