// The pointer's hit test on one piece (the one-pixel probe against a 100 × 100 piece turned a
// quarter) against drawing that piece once: the ratio says how many pieces can be hit-tested for
// the price of drawing one.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "bench/ratio_reporter.h"
#include "kit/kit.h"

namespace {

// A round piece on black, masked and filtered as the game loads its pieces, centred handle.
kit::Image make_piece() {
  kit::Pixmap pixmap = kit::CreatePixmap(100, 100, 0xFF000000u);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      if ((x - 50) * (x - 50) + (y - 50) * (y - 50) <= 45 * 45)
        kit::WritePixel(pixmap, x, y, 0xFF000000u | uint32_t(80 + x) << 16 | uint32_t(60 + y) << 8 | 90u);
  kit::Image piece = kit::LoadImage(pixmap);
  kit::MidHandleImage(piece);
  return piece;
}

struct Scene {
  kit::Image piece = make_piece();
  kit::Image probe = kit::LoadImage(kit::CreatePixmap(1, 1, 0xFFFFFFFFu), 0);
  kit::Image corner = kit::CreateImage(1, 1, 1, 0);
  std::vector<int> probe_xs;  // pointer positions over and around the piece
  std::vector<int> probe_ys;
  Scene() {
    for (int y = 280; y < 320; y += 3)
      for (int x = 330; x < 470; x += 7) {
        probe_xs.push_back(x);
        probe_ys.push_back(y);
      }
  }
};

Scene& scene() {
  static Scene s;
  return s;
}

void BM_DrawPieceTurned(benchmark::State& state) {
  Scene& s = scene();
  kit::SetRotation(90);
  int drawn = 0;
  for (auto _ : state) {
    kit::DrawImage(s.piece, 400, 300);
    // SDL batches drawing; reading a pixel back makes the batch run, so the drawing is counted.
    if (++drawn % 64 == 0) kit::GrabImage(s.corner, 0, 0);
  }
  kit::GrabImage(s.corner, 0, 0);
  kit::SetRotation(0);
}
BENCHMARK(BM_DrawPieceTurned);

void BM_ProbeHitTestTurned(benchmark::State& state) {
  Scene& s = scene();
  kit::SetRotation(90);
  size_t i = 0;
  int hits = 0;
  for (auto _ : state) {
    hits += kit::ImagesCollide(s.piece, 400, 300, 0, s.probe, s.probe_xs[i], s.probe_ys[i], 0);
    i = (i + 1) % s.probe_xs.size();
  }
  benchmark::DoNotOptimize(hits);
  kit::SetRotation(0);
}
BENCHMARK(BM_ProbeHitTestTurned);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  kit::Graphics(800, 600, 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter("BM_ProbeHitTestTurned", "BM_DrawPieceTurned", "probe hit test / drawing the piece", 5);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
