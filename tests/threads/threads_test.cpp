// The check and the cut on a thread of their own (cutter/background_cut.h), as the game runs them
// while its window answers: stopped at random moments, by the loop's request or by a quit signal,
// a cut leaves its puzzle folder whole or nothing at all, and no work folder. These cases also run
// under ThreadSanitizer (scripts/test.sh), which reports any memory the thread and the loop touch
// without the hand-over record between them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cutter/background_cut.h"
#include "cutter/cutter.h"
#include "kit/kit.h"
#include "kit/kit_test.h"
#include "model/puzzle_format.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRows = 6;
constexpr int kCols = 8;

class BackgroundCutTest : public testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/kovrune-threads-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    root_ = folder;
    library_ = root_ + "/library/";
    fs::create_directories(library_);
    // A photograph of noise, which compresses badly, so that reading it takes a while too.
    photo_ = root_ + "/noise.png";
    kit::Pixmap pixmap = kit::CreatePixmap(1600, 1200);
    uint32_t value = 12345;
    for (uint32_t& p : pixmap->pixels) {
      value = value * 1103515245u + 12345u;
      p = 0xFF000000u | value >> 8;
    }
    ASSERT_TRUE(kit::SavePixmapPNG(pixmap, photo_, 1));
  }
  void TearDown() override { fs::remove_all(root_); }

  cut::CutOptions options() const {
    cut::CutOptions o;
    o.photo = photo_;
    o.out = library_ + "0001noise";
    o.rows = kRows;
    o.cols = kCols;
    o.seed = 3;
    return o;
  }
  // What the library holds, hidden work folders included.
  std::vector<std::string> library() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(library_)) names.push_back(entry.path().filename().string());
    return names;
  }
  // Whether the puzzle folder is whole: its grid, every piece's picture, its thumbnail and its
  // record of what it was cut from.
  bool whole(const std::string& folder) const {
    int rows = 0, cols = 0;
    game::cut_source source;
    if (!game::read_grid(folder + "/" + game::kPiecesFile, rows, cols) || rows != kRows || cols != kCols) return false;
    for (int k = 1; k <= rows * cols; ++k) {
      if (!kit::LoadPixmap(folder + "/" + game::piece_file(k))) return false;
    }
    return kit::LoadPixmap(folder + "/" + game::kThumbFile) &&
           game::read_source(folder + "/" + game::kSourceFile, source);
  }
  // Waits until the work has ended, at most timeout; false if it has not.
  static bool ends_within(const cut::background_cut& work, std::chrono::milliseconds timeout) {
    const auto until = Clock::now() + timeout;
    while (!work.ended()) {
      if (Clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  std::string root_, library_, photo_;
};

// The cut left to end, with its progress read as the loop reads it, pass after pass: it only
// grows, and the outcome is the puzzle, whole.
TEST_F(BackgroundCutTest, ACutLeftAloneReportsItsProgressAndMakesThePuzzle) {
  cut::background_cut work;
  work.start_cut(options(), library_);
  double last = 0;
  while (!work.ended()) {
    const double now = work.progress();
    EXPECT_GE(now, last) << "the progress went back";
    last = now;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(work.progress(), 1.0);
  const cut::work_outcome outcome = work.take_outcome();
  EXPECT_TRUE(outcome.made) << outcome.error;
  EXPECT_FALSE(outcome.stopped);
  EXPECT_FALSE(work.under_way());
  EXPECT_TRUE(whole(library_ + "0001noise"));
  EXPECT_EQ(library(), std::vector<std::string>{"0001noise"});

  // The same photograph cut again for the same grid is found, not cut.
  cut::CutOptions again = options();
  again.out = library_ + "0002noise";
  work.start_cut(again, library_);
  ASSERT_TRUE(ends_within(work, std::chrono::seconds(60)));
  EXPECT_EQ(work.take_outcome().cut_before, "0001noise");
  EXPECT_EQ(library(), std::vector<std::string>{"0001noise"});
}

// Stopped at random moments, now by the loop's request followed by passes until it has ended, now
// by stop(), which waits: the puzzle is whole or not there, and nothing else is left.
TEST_F(BackgroundCutTest, ACutStoppedAtRandomMomentsLeavesThePuzzleWholeOrNothing) {
  cut::background_cut work;
  const auto start = Clock::now();
  work.start_cut(options(), "");
  ASSERT_TRUE(ends_within(work, std::chrono::seconds(120)));
  const int took_ms = int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
  ASSERT_TRUE(work.take_outcome().made);
  fs::remove_all(library_ + "0001noise");

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE(testing::Message() << "seed " << seed << ", a whole cut " << took_ms << " ms");
  std::mt19937 random(seed);
  int stopped = 0, made = 0;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    work.start_cut(options(), "");
    std::this_thread::sleep_for(
        std::chrono::milliseconds(std::uniform_int_distribution<int>(0, took_ms + took_ms / 5)(random)));
    cut::work_outcome outcome;
    if (round % 2 == 0) {
      work.stop();
    } else {
      work.ask_to_stop();
      ASSERT_TRUE(ends_within(work, std::chrono::seconds(5)));
      outcome = work.take_outcome();
      EXPECT_TRUE(outcome.made || outcome.stopped) << outcome.error;
    }
    EXPECT_FALSE(work.under_way());
    if (fs::exists(library_ + "0001noise")) {
      ++made;
      EXPECT_FALSE(outcome.stopped);
      EXPECT_TRUE(whole(library_ + "0001noise"));
      EXPECT_EQ(library(), std::vector<std::string>{"0001noise"});
      fs::remove_all(library_ + "0001noise");
    } else {
      ++stopped;
      EXPECT_FALSE(outcome.made);
      EXPECT_EQ(library(), std::vector<std::string>{}) << "a stopped cut left something behind";
    }
  }
  EXPECT_GT(stopped, 0) << "no cut was stopped midway";
  std::printf("12 cuts stopped at random moments: %d stopped midway, %d had ended\n", stopped, made);
}

// A quit signal stops the cut within moments, from the thread itself (the loop may be busy), and
// the cut leaves nothing behind; so does a background cut dropped while it works.
TEST_F(BackgroundCutTest, AQuitSignalOrTheEndOfTheWorkStopsACutAtOnce) {
  kit::CatchQuitSignals();
  cut::background_cut work;
  work.start_cut(options(), "");
  while (!work.ended() && work.progress() < 0.2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_FALSE(work.ended()) << "the cut ended before the signal";
  const auto sent = Clock::now();
  std::raise(SIGTERM);
  ASSERT_TRUE(ends_within(work, std::chrono::seconds(2))) << "the cut went on after the quit signal";
  const double took_ms = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
  const cut::work_outcome outcome = work.take_outcome();
  EXPECT_TRUE(outcome.stopped);
  EXPECT_EQ(library(), std::vector<std::string>{});
  std::printf("the cut stopped %.1f ms after the quit signal\n", took_ms);
  kit::FlushEvents();  // the quit request is forgotten

  {
    cut::background_cut dropped;
    dropped.start_cut(options(), "");
    while (dropped.progress() < 0.3 && !dropped.ended()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(library(), std::vector<std::string>{}) << "a background cut dropped midway left something behind";
  work.start_cut(options(), "");
  cut::stop_background_cuts();
  EXPECT_FALSE(work.under_way());
  EXPECT_EQ(library(), std::vector<std::string>{});
}

// The check, stopped at random moments, ends stopped or with its answer, never otherwise.
TEST_F(BackgroundCutTest, ACheckStoppedAtRandomMomentsEndsStoppedOrAnswered) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  std::mt19937 random(seed);
  cut::background_cut work;
  for (int round = 0; round < 8; ++round) {
    work.start_check(photo_);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
    work.ask_to_stop();
    ASSERT_TRUE(ends_within(work, std::chrono::seconds(5)));
    const cut::work_outcome outcome = work.take_outcome();
    EXPECT_NE(outcome.made, outcome.stopped) << outcome.error;
  }
}

}  // namespace
