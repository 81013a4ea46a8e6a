// A photograph checked or cut on a thread of its own, so that the game's window keeps answering
// while it works: the loop starts the work, draws its progress every pass, and takes its outcome
// once it has ended; the player's Esc or a quit stops it within a few milliseconds, and a stopped
// or failed work leaves nothing behind.
//
// The thread shares nothing with the loop but its hand-over record: it works on its own copies
// of what it was given, reads the record's stop request, and writes its progress and, once, its
// outcome there. Everything the thread touches besides is its own (the decoders, the pixels, the
// files it writes) or safe from any thread (kit::QuitAsked).
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "cutter/cutter.h"

namespace cut {

// How the work ended.
struct work_outcome {
  bool made = false;     // the check found the photograph fit to cut; the cut made the puzzle
  bool stopped = false;  // stopped on request (Esc, a quit): nothing was left behind
  std::string error;     // why not, when neither
  std::string summary;   // the cut: what it made
  // The cut: a puzzle of the library that was already cut from the same photograph into the same
  // number of pieces, which is to be dealt instead; nothing was cut.
  std::string cut_before;
};

// The record the loop and the thread share, and nothing else.
struct handover {
  std::atomic<bool> stop_asked{false};  // the loop asks the work to stop
  std::atomic<int> thousandths{0};      // how far the work has come, 0 to 1000
  std::atomic<bool> ended{false};       // set by the thread last, once outcome is written
  work_outcome outcome;                 // the thread's until ended, then the loop's
};

class background_cut {
 public:
  background_cut();
  // Stops the work, if any, and waits for it.
  ~background_cut();
  background_cut(const background_cut&) = delete;
  background_cut& operator=(const background_cut&) = delete;

  // Starts checking whether the photograph can be cut (photo_problem). Nothing must be under way.
  void start_check(const std::string& photo);
  // Starts the cut. When library is given (ending in "/"), the photograph is first looked for
  // there: a puzzle cut from the same bytes into the same pieces ends the work with its name in
  // cut_before. Nothing must be under way.
  void start_cut(const CutOptions& options, const std::string& library);
  // Work started and its outcome not yet taken.
  bool under_way() const { return worker_.joinable(); }
  // The work has ended: its outcome can be taken.
  bool ended() const;
  // How far the work has come, 0 to 1.
  double progress() const;
  // Asks the work to stop; it ends soon after (ended()), having left nothing behind.
  void ask_to_stop();
  bool stop_asked() const;
  // The outcome of the work that has ended; nothing is under way afterwards.
  work_outcome take_outcome();
  // Asks the work to stop and waits for it to end; nothing is under way afterwards.
  void stop();

 private:
  std::unique_ptr<handover> shared_;
  std::thread worker_;
};

// Every background cut stopped and waited for, before the program ends (which would otherwise
// leave a cut's work folder behind).
void stop_background_cuts();

}  // namespace cut
