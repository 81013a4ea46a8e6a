// kovrune-cut: cuts a photograph into a jigsaw puzzle folder for the game.
#include <exception>
#include <iostream>

#include "tools/cut/cutter.h"
#include "tools/tool_report.h"

int main(int argc, char** argv) {
  cut::CutOptions options;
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
  std::string summary;
  bool ok = false;
  try {
    ok = cut::cut_puzzle(options, summary, error);
  } catch (const std::exception& e) {
    error = std::string("unexpected failure: ") + e.what();
  }
  if (!ok) {
    tools::report_failure("kovrune-cut", error);
    return 1;
  }
  if (!options.quiet) std::cout << summary << "\n";
  return 0;
}
