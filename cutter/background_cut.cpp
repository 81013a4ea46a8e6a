// The check and the cut on a thread of their own.
#include "cutter/background_cut.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <exception>
#include <vector>

#include "cutter/photo_source.h"
#include "cutter/puzzle_folder.h"
#include "kit/kit.h"

namespace cut {

namespace {

// The background cuts alive, so that the program's end can stop them; the loop's thread alone
// makes, ends and stops them.
std::vector<background_cut*>& alive() {
  static std::vector<background_cut*> cuts;
  return cuts;
}

// The work gives way to the loop: on a busy machine the window's answers come first. (On Linux a
// thread has a niceness of its own.)
void give_way_to_the_loop() { setpriority(PRIO_PROCESS, id_t(gettid()), 10); }

// The work's progress, as the thread reports it: how far it has come goes to the record, and it
// goes on unless the loop asked it to stop or the platform asked the program to quit. stopped
// notes that it did not go on.
Progress reported_to(handover* shared, bool* stopped) {
  return [shared, stopped](double done) {
    shared->thousandths = int(std::clamp(done, 0.0, 1.0) * 1000);
    if (shared->stop_asked || kit::QuitAsked()) *stopped = true;
    return !*stopped;
  };
}

// Ends the work: its outcome is written before the record says it has ended.
void end_with(handover* shared, work_outcome outcome, bool stopped) {
  outcome.stopped = stopped;
  if (stopped) outcome.made = false;
  shared->outcome = std::move(outcome);
  shared->ended.store(true, std::memory_order_release);
}

void check_on_thread(handover* shared, const std::string& photo) {
  give_way_to_the_loop();
  bool stopped = false;
  work_outcome outcome;
  try {
    outcome.error = photo_problem(photo, reported_to(shared, &stopped));
  } catch (const std::exception& e) {  // memory ran out
    outcome.error = std::string("not enough memory (") + e.what() + ")";
  }
  outcome.made = outcome.error.empty();
  end_with(shared, std::move(outcome), stopped);
}

// The photograph's fingerprint, and a puzzle of the library cut from it before; a photograph that
// cannot be read is left to the cut, which tells why.
void look_for_earlier_cut(CutOptions& options, const std::string& library, const Progress& progress,
                          work_outcome& outcome) {
  game::cut_source source;
  std::string error;
  if (!fingerprint_photo(options.photo, options.pieces, source, progress_part(progress, 0, 0.8), error)) return;
  options.source = source;
  if (!library.empty()) outcome.cut_before = puzzle_cut_from(library, source, progress_part(progress, 0.8, 1));
}

void cut_on_thread(handover* shared, CutOptions options, const std::string& library) {
  give_way_to_the_loop();
  bool stopped = false;
  const Progress progress = reported_to(shared, &stopped);
  work_outcome outcome;
  try {
    constexpr double kLooked = 0.1;  // the photograph read once for its fingerprint
    look_for_earlier_cut(options, library, progress_part(progress, 0, kLooked), outcome);
    if (outcome.cut_before.empty() && !stopped) {
      options.progress = progress_part(progress, kLooked, 1);
      outcome.made = cut_puzzle(options, outcome.summary, outcome.error);
    }
  } catch (const std::exception& e) {  // memory ran out: the cut has removed its work folder
    outcome.error = std::string("not enough memory (") + e.what() + ")";
  }
  end_with(shared, std::move(outcome), stopped);
}

}  // namespace

background_cut::background_cut() { alive().push_back(this); }

background_cut::~background_cut() {
  stop();
  std::erase(alive(), this);
}

void background_cut::start_check(const std::string& photo) {
  stop();
  shared_ = std::make_unique<handover>();
  worker_ = std::thread(check_on_thread, shared_.get(), photo);
}

void background_cut::start_cut(const CutOptions& options, const std::string& library) {
  stop();
  shared_ = std::make_unique<handover>();
  worker_ = std::thread(cut_on_thread, shared_.get(), options, library);
}

bool background_cut::ended() const { return under_way() && shared_->ended.load(std::memory_order_acquire); }

double background_cut::progress() const { return shared_ ? shared_->thousandths / 1000.0 : 0.0; }

void background_cut::ask_to_stop() {
  if (shared_) shared_->stop_asked = true;
}

bool background_cut::stop_asked() const { return shared_ && shared_->stop_asked; }

work_outcome background_cut::take_outcome() {
  if (!under_way()) return {};
  worker_.join();
  work_outcome outcome = std::move(shared_->outcome);
  shared_.reset();
  return outcome;
}

void background_cut::stop() {
  if (!under_way()) return;
  ask_to_stop();
  take_outcome();
}

void stop_background_cuts() {
  for (background_cut* cut : alive()) cut->stop();
}

}  // namespace cut
