// Decoding one puzzle piece's PNG against merely reading the same file's bytes: the ratio is
// what decoding costs over the disk read that loading a puzzle cannot avoid.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "kit/kit.h"

namespace {

// A 60 × 60 piece as the cutter makes them: photograph-like colours inside a round shape,
// pure black around it, written as RGB.
std::string make_piece() {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("png_bench_piece_" + std::to_string(getpid()) + ".png")).string();
  kit::SeedRnd(7);
  kit::Pixmap piece = kit::CreatePixmap(60, 60, 0xff000000);
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < 60; ++x) {
      if ((x - 30) * (x - 30) + (y - 30) * (y - 30) > 26 * 26) continue;
      const int r = 90 + x * 2 + kit::Rand(-12, 12);
      const int g = 140 + y + kit::Rand(-12, 12);
      const int b = 60 + (x + y) / 2 + kit::Rand(-12, 12);
      kit::WritePixel(piece, x, y, 0xff000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b));
    }
  }
  kit::SavePixmapPNG(piece, path, 5);
  return path;
}

const std::string& piece_path() {
  static const std::string path = make_piece();
  return path;
}

void BM_ReadFileBytes(benchmark::State& state) {
  const std::string& path = piece_path();
  std::vector<char> bytes(1 << 16);
  for (auto _ : state) {
    FILE* file = std::fopen(path.c_str(), "rb");
    const size_t n = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_ReadFileBytes);

void BM_LoadPixmapPiece(benchmark::State& state) {
  const std::string& path = piece_path();
  for (auto _ : state) {
    kit::Pixmap pixmap = kit::LoadPixmap(path);
    if (!pixmap) state.SkipWithError("the piece did not decode");
    benchmark::DoNotOptimize(pixmap);
  }
}
BENCHMARK(BM_LoadPixmapPiece);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter("BM_LoadPixmapPiece", "BM_ReadFileBytes", "decoding a piece / reading its bytes", 1);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove(piece_path());
  return 0;
}
