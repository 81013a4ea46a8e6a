// kovrune-cut: cuts a photograph into a jigsaw puzzle folder for the game.
#include <signal.h>

#include <cstdlib>
#include <exception>
#include <iostream>

#include "cutter/cutter.h"
#include "cutter/puzzle_folder.h"
#include "cutter/puzzle_places.h"
#include "tools/cut/options.h"
#include "tools/tool_report.h"

namespace {

// Only notes the signal: the cut stops at its next step and removes its work folder itself.
void on_stop_signal(int number) { cut::gstop_signal = number; }

void catch_stop_signals() {
  struct sigaction action = {};
  action.sa_handler = on_stop_signal;
  sigemptyset(&action.sa_mask);
  for (int number : {SIGINT, SIGTERM, SIGHUP}) sigaction(number, &action, nullptr);
}

// Ends by the signal that stopped the cut, so that the shell or build that sent it sees the
// process die of it.
[[noreturn]] void end_by_signal(int number) {
  signal(number, SIG_DFL);
  raise(number);
  _Exit(128 + number);
}

}  // namespace

int main(int argc, char** argv) {
  cut::CutOptions options;
  options.compression = 9;  // the smallest files zlib makes; no one waits on this cut at a window
  std::string error;
  if (argc < 2) {
    std::cerr << cut::usage_text();
    return 2;
  }
  if (!cut::parse_options(argc, argv, options, error)) {
    tools::report_failure("kovrune-cut", error + "\n(kovrune-cut --help tells how to use it)");
    return 2;
  }
  if (options.help) {
    std::cout << cut::usage_text();
    return 0;
  }
  if (options.out.empty()) {  // only a picture: a new puzzle in the player's own library
    const std::string library = cut::own_library();
    const std::string name = cut::new_puzzle_name(library, options.photo, {cut::find_data_folder() + "jigsaws"}, error);
    if (name.empty()) {
      tools::report_failure("kovrune-cut", error);
      return 1;
    }
    options.out = library + name;
  }
  catch_stop_signals();
  std::string summary;
  bool ok = false;
  try {
    ok = cut::cut_puzzle(options, summary, error);
  } catch (const std::exception& e) {
    error = std::string("unexpected failure: ") + e.what();
  }
  if (!ok) {
    tools::report_failure("kovrune-cut", error);
    if (cut::gstop_signal != 0) end_by_signal(cut::gstop_signal);
    return 1;
  }
  if (!options.quiet) std::cout << summary << "\n";
  return 0;
}
