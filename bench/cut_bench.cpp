// Cutting a 300-piece puzzle (15 × 20) from a 1024 × 768 photograph, in-process and whole:
// decoding, scaling, drawing the tabs, finding every pixel's piece and writing the 302 PNG files.
// The baseline is decoding the same photograph alone; the ratio of the two is printed at the end.
// The cut's shape work alone (tabs and pixel ownership, no files) is measured too, to show where
// the time goes.
//
// Then a photograph of 100 megapixels (10000 × 10000, the most the cutter takes), written by this
// benchmark at the start of its run: its cut into 300 pieces with the JPEG shrunk while it is
// decoded, against the same cut with the photograph decoded whole, in time and in peak memory
// (each cut once in a process of its own, whose peak resident size the system reports); the check
// a drop of it gets before the size question; the refusal of a 5 KB JPEG cut short whose header
// claims 10000 × 10000; and how soon kovrune-cut ends on Ctrl-C (SIGINT) while it decodes the
// large photograph.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// jpeglib.h needs size_t and FILE declared before it.
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <jpeglib.h>

#include "bench/ratio_reporter.h"
#include "cutter/cutter.h"
#include "cutter/edges.h"
#include "cutter/labels.h"
#include "cutter/photo.h"

namespace {

namespace fs = std::filesystem;

const std::string kPhoto = std::string(KOVRUNE_SOURCE_DIR) + "art/photos/walled-city.jpg";  // 1024 × 768
// The run's folder; a process started to measure its peak memory is given its parent's.
std::string gout_root = "/tmp/kovrune-cut-bench-" + std::to_string(getpid());
std::string large_photo() { return gout_root + "/large.jpg"; }  // 10000 × 10000
std::string short_photo() { return gout_root + "/short.jpg"; }  // its first 5 KB, the header claiming all
constexpr int kLargeSide = 10000;

// Writes the 100-megapixel photograph: the walled city tiled at its own size, so that every block
// holds a photograph's detail, at JPEG quality 90, one row at a time.
bool write_large_photo() {
  std::string error;
  const kit::Pixmap tile = cut::load_photo(kPhoto, error);
  std::FILE* file = tile ? std::fopen(large_photo().c_str(), "wb") : nullptr;
  if (!file) return false;
  jpeg_compress_struct info;
  jpeg_error_mgr err;
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = kLargeSide;
  info.image_height = kLargeSide;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(size_t(kLargeSide) * 3);
  for (int y = 0; y < kLargeSide; ++y) {
    for (int x = 0; x < kLargeSide; ++x) {
      const uint32_t p = kit::ReadPixel(tile, x % tile->width, y % tile->height);
      row[size_t(x) * 3] = p >> 16 & 255;
      row[size_t(x) * 3 + 1] = p >> 8 & 255;
      row[size_t(x) * 3 + 2] = p & 255;
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return std::fclose(file) == 0;
}

bool large_photo_ready() {
  static const bool ready = [] {
    fs::create_directories(gout_root);
    if (!write_large_photo()) return false;
    std::ifstream in(large_photo(), std::ios::binary);
    std::vector<char> start(5000);
    in.read(start.data(), std::streamsize(start.size()));
    std::ofstream(short_photo(), std::ios::binary).write(start.data(), in.gcount());
    return true;
  }();
  return ready;
}

cut::CutOptions large_cut(int most_shrink) {
  cut::CutOptions options;
  options.photo = large_photo();
  options.out = gout_root + "/large-cut";
  options.rows = 15;
  options.cols = 20;
  options.seed = 7;
  options.force = true;
  options.most_shrink = most_shrink;
  return options;
}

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
  options.out = gout_root + "/walls";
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

// The 100-megapixel photograph cut into 300 pieces, decoded whole (the baseline) or shrunk.
void cut_large(benchmark::State& state, int most_shrink) {
  if (!large_photo_ready()) return state.SkipWithError("cannot write the 100-megapixel photograph");
  const cut::CutOptions options = large_cut(most_shrink);
  for (auto _ : state) {
    std::string summary, error;
    if (!cut::cut_puzzle(options, summary, error)) state.SkipWithError(error.c_str());
  }
}
void BM_Cut100MegapixelsDecodedWhole(benchmark::State& state) { cut_large(state, 1); }
void BM_Cut100MegapixelsShrunk(benchmark::State& state) { cut_large(state, 8); }
BENCHMARK(BM_Cut100MegapixelsDecodedWhole)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Cut100MegapixelsShrunk)->Unit(benchmark::kMillisecond)->Iterations(3);

// The check a drop of the 100-megapixel photograph gets before the size question: its header and
// its data decoded to the end at an eighth of its size.
void BM_Check100MegapixelsAtTheDrop(benchmark::State& state) {
  if (!large_photo_ready()) return state.SkipWithError("cannot write the 100-megapixel photograph");
  for (auto _ : state) {
    const std::string problem = cut::photo_problem(large_photo());
    if (!problem.empty()) state.SkipWithError(problem.c_str());
  }
}
BENCHMARK(BM_Check100MegapixelsAtTheDrop)->Unit(benchmark::kMillisecond)->Iterations(3);

// The work whose peak memory is measured, each once in a fresh process of this program started
// with "--peak-of WORK FOLDER": true when it did what it should.
bool measured_work(const std::string& work) {
  std::string summary, error;
  if (work == "whole") return cut::cut_puzzle(large_cut(1), summary, error);
  if (work == "shrunk") return cut::cut_puzzle(large_cut(8), summary, error);
  if (work == "short") return !cut::load_photo(short_photo(), error) && !error.empty();
  if (work == "small") return bool(cut::load_photo(kPhoto, error));
  return false;
}

// The peak resident memory of this process, in kB, as the system counts it (VmHWM); the count
// starts afresh with the program, unlike the one that wait4 reports, which a process started by
// posix_spawn inherits from its parent.
long peak_kb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// Starts a program (args[0]) with its standard error going nowhere; its process number, -1 when
// it could not be started.
pid_t start(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = -1;
  const int failed = posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  return failed ? -1 : child;
}

// Starts a program and waits for it; its exit status, -1 when it did not end normally.
int run(const std::vector<std::string>& args) {
  const pid_t child = start(args);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The peak resident memory, in MiB, of this program started afresh to do the work once; -1 when
// the work failed.
double peak_mib(const std::string& work) {
  const std::string report = gout_root + "/peak-" + work;
  if (run({kit::AppFile(), "--peak-of", work, gout_root}) != 0) return -1;
  long kb = -1;
  std::ifstream(report) >> kb;
  return kb / 1024.0;
}

// How long kovrune-cut takes to end once Ctrl-C reaches it a moment into decoding the
// 100-megapixel photograph, in milliseconds; -1 when it could not be run or ended otherwise.
double stop_ms() {
  const std::string cutter = std::string(KOVRUNE_BUILD_DIR) + "kovrune-cut";
  const pid_t pid = start({cutter, large_photo(), gout_root + "/stopped", "--pieces", "300", "--quiet"});
  if (pid < 0) return -1;
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  const auto sent = std::chrono::steady_clock::now();
  kill(pid, SIGINT);
  int status = 0;
  waitpid(pid, &status, 0);
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - sent;
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGINT ? took.count() : -1;
}

// The memory figures and the stop, printed after the timings.
void print_memory_and_stop() {
  if (!large_photo_ready()) return;
  const double whole = peak_mib("whole");
  const double shrunk = peak_mib("shrunk");
  std::printf("peak memory cutting the 100-megapixel photograph: %.0f MiB decoded whole, %.0f MiB shrunk: %.3f\n",
              whole, shrunk, shrunk / whole);
  const double refused = peak_mib("short");
  const double small = peak_mib("small");
  std::printf(
      "peak memory refusing the 5 KB JPEG that claims 10000 x 10000: %.0f MiB (decoding the 1024 x 768 "
      "photograph: %.0f MiB)\n",
      refused, small);
  std::printf("kovrune-cut ended %.0f ms after Ctrl-C, 150 ms into the 100-megapixel cut\n", stop_ms());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--peak-of") {
    gout_root = argv[3];
    if (!measured_work(argv[2])) return 1;
    std::ofstream(gout_root + "/peak-" + argv[2]) << peak_kb();
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter({{"BM_Cut300", "BM_DecodePhoto", "300-piece cut / decode only", 1},
                          {"BM_Cut100MegapixelsShrunk", "BM_Cut100MegapixelsDecodedWhole",
                           "cut of 100 megapixels, shrunk while decoded / decoded whole", 3}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  print_memory_and_stop();
  std::error_code ignored;
  std::filesystem::remove_all(gout_root, ignored);
  return 0;
}
