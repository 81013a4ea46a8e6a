// Cutting a 300-piece puzzle (15 × 20) from a 1024 × 768 photograph, in-process and whole:
// decoding, scaling, drawing the tabs, finding every pixel's piece and writing the 302 PNG files.
// The baseline is decoding the same photograph alone; the ratio of the two is printed at the end.
// The cut's shape work alone (tabs and pixel ownership, no files) is measured too, to show where
// the time goes.
//
// Then photographs of 100 megapixels (10000 × 10000, the most the cutter takes), written by this
// benchmark at the start of its run: a baseline JPEG, a progressive JPEG and a PNG. Each is cut
// into 300 pieces as the game cuts it (a JPEG shrunk while it is decoded, a PNG scaled row by row
// as it is decoded), against the same cut with the photograph decoded whole, in time and in peak
// memory (each cut once in a process of its own, whose peak resident size the system reports);
// the check a drop of each gets before the size question; the refusal of a 5 KB JPEG cut short
// whose header claims 10000 × 10000; how soon kovrune-cut ends on Ctrl-C (SIGINT) at moments
// through its cut of each; and, in the game's own window under Xvfb, the longest the window
// leaves the window manager's ping unanswered while a dropped photograph is checked and cut
// (kovrune-window-ping), against the same on a still table.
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

#include <png.h>

#include "bench/ratio_reporter.h"
#include "cutter/cutter.h"
#include "cutter/edges.h"
#include "cutter/labels.h"
#include "cutter/photo.h"
#include "screens/screen_geometry.h"
#if KOVRUNE_WINDOW_SILENCE
#include "support/xvfb_session.h"
#endif

namespace {

namespace fs = std::filesystem;

const std::string kPhoto = std::string(KOVRUNE_SOURCE_DIR) + "art/photos/walled-city.jpg";  // 1024 × 768
// The run's folder; a process started to measure its peak memory is given its parent's.
std::string gout_root = "/tmp/kovrune-cut-bench-" + std::to_string(getpid());
std::string large_photo() { return gout_root + "/large.jpg"; }  // 10000 × 10000
std::string progressive_photo() { return gout_root + "/progressive.jpg"; }
std::string png_photo() { return gout_root + "/large.png"; }
std::string short_photo() { return gout_root + "/short.jpg"; }  // its first 5 KB, the header claiming all
constexpr int kLargeSide = 10000;

// Row y of the 100-megapixel photograph, RGB: the walled city tiled at its own size, so that every
// block holds a photograph's detail.
void tile_row(const kit::Pixmap& tile, int y, std::vector<unsigned char>& row) {
  row.resize(size_t(kLargeSide) * 3);
  for (int x = 0; x < kLargeSide; ++x) {
    const uint32_t p = kit::ReadPixel(tile, x % tile->width, y % tile->height);
    row[size_t(x) * 3] = p >> 16 & 255;
    row[size_t(x) * 3 + 1] = p >> 8 & 255;
    row[size_t(x) * 3 + 2] = p & 255;
  }
}

// Writes the 100-megapixel photograph at JPEG quality 90, one row at a time; progressive, as
// cameras and editors may save, when asked.
bool write_large_jpeg(const kit::Pixmap& tile, const std::string& path, bool progressive) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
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
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row;
  for (int y = 0; y < kLargeSide; ++y) {
    tile_row(tile, y, row);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return std::fclose(file) == 0;
}

// Writes the 100-megapixel photograph as an 8-bit RGB PNG, one row at a time, quickly compressed.
bool write_large_png(const kit::Pixmap& tile, const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, kLargeSide, kLargeSide, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<unsigned char> row;
  for (int y = 0; y < kLargeSide; ++y) {
    tile_row(tile, y, row);
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

bool large_photo_ready() {
  static const bool ready = [] {
    fs::create_directories(gout_root);
    std::string error;
    const kit::Pixmap tile = cut::load_photo(kPhoto, error);
    if (!tile || !write_large_jpeg(tile, large_photo(), false) || !write_large_jpeg(tile, progressive_photo(), true) ||
        !write_large_png(tile, png_photo())) {
      return false;
    }
    std::ifstream in(large_photo(), std::ios::binary);
    std::vector<char> start(5000);
    in.read(start.data(), std::streamsize(start.size()));
    std::ofstream(short_photo(), std::ios::binary).write(start.data(), in.gcount());
    return true;
  }();
  return ready;
}

cut::CutOptions large_cut(int most_shrink, const std::string& photo = large_photo()) {
  cut::CutOptions options;
  options.photo = photo;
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

// A 100-megapixel photograph cut into 300 pieces, decoded whole (the baseline) or as the game cuts
// it: a JPEG shrunk while it is decoded, a PNG scaled row by row.
void cut_large(benchmark::State& state, int most_shrink, const std::string& photo) {
  if (!large_photo_ready()) return state.SkipWithError("cannot write the 100-megapixel photographs");
  const cut::CutOptions options = large_cut(most_shrink, photo);
  for (auto _ : state) {
    std::string summary, error;
    if (!cut::cut_puzzle(options, summary, error)) state.SkipWithError(error.c_str());
  }
}
void BM_Cut100MegapixelsDecodedWhole(benchmark::State& state) { cut_large(state, 1, large_photo()); }
void BM_Cut100MegapixelsShrunk(benchmark::State& state) { cut_large(state, 8, large_photo()); }
void BM_CutProgressive100MegapixelsDecodedWhole(benchmark::State& state) { cut_large(state, 1, progressive_photo()); }
void BM_CutProgressive100MegapixelsShrunk(benchmark::State& state) { cut_large(state, 8, progressive_photo()); }
void BM_CutPng100MegapixelsDecodedWhole(benchmark::State& state) { cut_large(state, 1, png_photo()); }
void BM_CutPng100MegapixelsRowByRow(benchmark::State& state) { cut_large(state, 8, png_photo()); }
BENCHMARK(BM_Cut100MegapixelsDecodedWhole)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Cut100MegapixelsShrunk)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CutProgressive100MegapixelsDecodedWhole)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CutProgressive100MegapixelsShrunk)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_CutPng100MegapixelsDecodedWhole)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CutPng100MegapixelsRowByRow)->Unit(benchmark::kMillisecond)->Iterations(2);

// The check a drop of a 100-megapixel photograph gets before the size question: its header and its
// data to their end (a JPEG decoded at an eighth of its size, a PNG's chunks walked).
void check_large(benchmark::State& state, const std::string& photo) {
  if (!large_photo_ready()) return state.SkipWithError("cannot write the 100-megapixel photographs");
  for (auto _ : state) {
    const std::string problem = cut::photo_problem(photo);
    if (!problem.empty()) state.SkipWithError(problem.c_str());
  }
}
void BM_Check100MegapixelsAtTheDrop(benchmark::State& state) { check_large(state, large_photo()); }
void BM_CheckProgressive100MegapixelsAtTheDrop(benchmark::State& state) { check_large(state, progressive_photo()); }
void BM_CheckPng100MegapixelsAtTheDrop(benchmark::State& state) { check_large(state, png_photo()); }
BENCHMARK(BM_Check100MegapixelsAtTheDrop)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CheckProgressive100MegapixelsAtTheDrop)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_CheckPng100MegapixelsAtTheDrop)->Unit(benchmark::kMillisecond)->Iterations(3);

// The work whose peak memory is measured, each once in a fresh process of this program started
// with "--peak-of WORK FOLDER": true when it did what it should.
bool measured_work(const std::string& work) {
  std::string summary, error;
  if (work == "whole") return cut::cut_puzzle(large_cut(1), summary, error);
  if (work == "shrunk") return cut::cut_puzzle(large_cut(8), summary, error);
  if (work == "progressive-whole") return cut::cut_puzzle(large_cut(1, progressive_photo()), summary, error);
  if (work == "progressive-shrunk") return cut::cut_puzzle(large_cut(8, progressive_photo()), summary, error);
  if (work == "png-whole") return cut::cut_puzzle(large_cut(1, png_photo()), summary, error);
  if (work == "png-rows") return cut::cut_puzzle(large_cut(8, png_photo()), summary, error);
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

// How long kovrune-cut takes to end once Ctrl-C reaches it delay_ms into cutting the photograph,
// in milliseconds; -1 when it could not be run or ended otherwise (it had finished, say).
double stop_ms(const std::string& photo, int delay_ms) {
  const std::string cutter = std::string(KOVRUNE_BUILD_DIR) + "kovrune-cut";
  const std::string out = gout_root + "/stopped";
  const pid_t pid = start({cutter, photo, out, "--pieces", "300", "--quiet", "--force"});
  if (pid < 0) return -1;
  std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
  const auto sent = std::chrono::steady_clock::now();
  kill(pid, SIGINT);
  int status = 0;
  waitpid(pid, &status, 0);
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - sent;
  std::error_code ignored;
  fs::remove_all(out, ignored);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGINT ? took.count() : -1;
}

// The longest of the stops at moments through the cut of the photograph, with the moments that
// stopped it printed.
void print_stops(const char* what, const std::string& photo) {
  double longest = 0;
  std::string moments;
  for (int delay : {150, 600, 1500, 2500, 3500}) {
    const double took = stop_ms(photo, delay);
    if (took < 0) continue;  // the cut had ended
    longest = std::max(longest, took);
    moments += " " + std::to_string(delay);
  }
  std::printf("kovrune-cut ended at most %.1f ms after Ctrl-C, sent%s ms into cutting the 100-megapixel %s\n", longest,
              moments.c_str(), what);
}

// Starts a program with the environment given (NAME=VALUE), its standard output going to the file;
// its process number, -1 when it could not be started.
pid_t start_with(std::vector<std::string> args, std::vector<std::string> environment, const std::string& output) {
  std::vector<char*> argv, envp;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = -1;
  const int failed = posix_spawn(&child, argv[0], &files, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&files);
  return failed ? -1 : child;
}

#if KOVRUNE_WINDOW_SILENCE
// The game in a window under Xvfb, on its table, with the window manager's ping measured.
class PingedWindow {
 public:
  PingedWindow() {
    if (!session_.ok() || !session_.start_game()) return;
    window_ = session_.find_window("Kovrune AI3 v6.12", 20000);
    if (window_.empty()) return;
    e2e::sleep_ms(800);
    session_.click(790, 590);  // the opening show cut short: the table, settled a few seconds later
    e2e::sleep_ms(3000);
  }
  bool ok() const { return !window_.empty(); }
  // Starts pinging the window.
  void start_pinging() {
    report_ = session_.folder() + "/pings.txt";
    pinger_ = start_with({std::string(KOVRUNE_BUILD_DIR) + "bench/kovrune-window-ping", window_},
                         {"DISPLAY=" + session_.display()}, report_);
  }
  // Stops pinging; the pinger's line: how many pings, the longest and the median wait.
  std::string stop_pinging() {
    if (pinger_ < 0) return "no pinger";
    kill(pinger_, SIGTERM);
    waitpid(pinger_, nullptr, 0);
    pinger_ = -1;
    std::ifstream in(report_);
    std::string line;
    std::getline(in, line);
    return line;
  }
  // Drops the photograph on the window; false when the window did not take it.
  bool drop(const std::string& photo) {
    const std::string dropper = std::string(KOVRUNE_BUILD_DIR) + "tests/kovrune-xdnd-drop";
    int status = -1;
    session_.run(dropper + " " + window_ + " 400 300 '" + photo + "'", &status);
    return status == 0;
  }
  // Waits for the size question (the check done); false when it did not come. Screenshots hold the
  // X server while they are taken, delaying every answer of the window: none is taken while the
  // ping is measured.
  bool asked() {
    if (!question_) return false;
    for (int waited = 0; waited < 120000; waited += 100) {
      const kit::Pixmap shot = session_.screenshot("question.png");
      if (shot && kit::ReadPixel(shot, left() + 20, top() + 20) == kit::ReadPixel(question_, 20, 20)) return true;
      e2e::sleep_ms(100);
    }
    return false;
  }
  // Chooses 300 pieces and waits until the puzzle is written; false when it was not.
  bool cut(const std::string& photo) {
    const geometry::area& b = geometry::kSizeButtons[3];
    if (!session_.click(left() + (b.x1 + b.x2) / 2, top() + (b.y1 + b.y2) / 2)) return false;
    const std::string puzzle =
        session_.home() + "/.local/share/kovrune/jigsaws/0001" + fs::path(photo).stem().string() + "/pieces.txt";
    for (int waited = 0; waited < 120000; waited += 10) {
      if (fs::exists(puzzle)) return true;
      e2e::sleep_ms(10);
    }
    return false;
  }

 private:
  // The size question's corner in the window.
  int left() const { return (800 - question_->width) / 2; }
  int top() const { return (600 - question_->height) / 2; }

  e2e::XvfbSession session_;
  const kit::Pixmap question_ = kit::LoadPixmap(std::string(KOVRUNE_BUILD_DIR) + "data/images/how_many.png");
  std::string window_;
  std::string report_;
  pid_t pinger_ = -1;
};

// The longest silence of the game's window while it checks the photograph dropped on it and then
// cuts it, against its answers on a still table; and while it deals the new puzzle after.
void print_silence(const char* what, const std::string& photo) {
  PingedWindow window;
  if (!window.ok()) {
    std::printf("the window's silence: no game window under Xvfb\n");
    return;
  }
  window.start_pinging();
  e2e::sleep_ms(2000);
  const std::string still = window.stop_pinging();
  // The check, timed here first, is given twice its time and a second before the ping stops.
  const auto start = std::chrono::steady_clock::now();
  cut::photo_problem(photo);
  const auto check_time = std::chrono::steady_clock::now() - start;
  window.start_pinging();
  const bool dropped = window.drop(photo);
  std::this_thread::sleep_for(2 * check_time + std::chrono::seconds(1));
  const std::string checking = window.stop_pinging();
  const bool asked = dropped && window.asked();
  window.start_pinging();
  const bool cut = asked && window.cut(photo);
  const std::string cutting = window.stop_pinging();
  window.start_pinging();
  e2e::sleep_ms(1000);
  const std::string dealing = window.stop_pinging();
  std::printf(
      "the window's ping with the 100-megapixel %s dropped on it -- on the still table: %s; while it is checked: "
      "%s%s; while it is cut: %s%s; while its puzzle is dealt (the second after): %s\n",
      what, still.c_str(), checking.c_str(), asked ? "" : " (no size question came)", cutting.c_str(),
      cut ? "" : " (the cut did not finish)", dealing.c_str());
}

#else
void print_silence(const char* what, const std::string&) {
  std::printf("the window's silence with the 100-megapixel %s: not measured (built without the tests or Xlib)\n", what);
}
#endif

// The memory figures, the stops and the window's silence, printed after the timings.
void print_memory_and_stop() {
  if (!large_photo_ready()) return;
  const struct {
    const char* what;
    const char* whole;
    const char* game;
  } cuts[] = {{"JPEG", "whole", "shrunk"},
              {"progressive JPEG", "progressive-whole", "progressive-shrunk"},
              {"PNG", "png-whole", "png-rows"}};
  for (const auto& c : cuts) {
    const double whole = peak_mib(c.whole), game = peak_mib(c.game);
    std::printf(
        "peak memory cutting the 100-megapixel %s: %.0f MiB decoded whole, %.0f MiB as the game cuts it: %.3f\n",
        c.what, whole, game, game / whole);
  }
  const double refused = peak_mib("short");
  const double small = peak_mib("small");
  std::printf(
      "peak memory refusing the 5 KB JPEG that claims 10000 x 10000: %.0f MiB (decoding the 1024 x 768 "
      "photograph: %.0f MiB)\n",
      refused, small);
  print_stops("JPEG", large_photo());
  print_stops("progressive JPEG", progressive_photo());
  print_stops("PNG", png_photo());
  print_silence("progressive JPEG", progressive_photo());
  print_silence("PNG", png_photo());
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
                           "cut of 100 megapixels, shrunk while decoded / decoded whole", 3},
                          {"BM_CutProgressive100MegapixelsShrunk", "BM_CutProgressive100MegapixelsDecodedWhole",
                           "cut of a 100-megapixel progressive JPEG, shrunk while decoded / decoded whole", 3},
                          {"BM_CutPng100MegapixelsRowByRow", "BM_CutPng100MegapixelsDecodedWhole",
                           "cut of a 100-megapixel PNG, scaled row by row / decoded whole", 3}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  print_memory_and_stop();
  std::error_code ignored;
  std::filesystem::remove_all(gout_root, ignored);
  return 0;
}
