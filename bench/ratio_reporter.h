// A console reporter that prints the usual table and then one line: a benchmark's time as a
// multiple of its baseline's, both measured in the same run, in CPU time (steady on a busy
// machine) and in real time (what a player waits). With repetitions the means are compared.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Prints "label: <ratio> in CPU time, <ratio> in real time" + note, with `decimals` places.
  RatioReporter(std::string measured, std::string baseline, std::string label, int decimals, std::string note = "")
      : measured_(std::move(measured)),
        baseline_(std::move(baseline)),
        label_(std::move(label)),
        decimals_(decimals),
        note_(std::move(note)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean") continue;
      times_[run.run_name.function_name] = {run.GetAdjustedCPUTime(), run.GetAdjustedRealTime()};
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto base = times_.find(baseline_);
    const auto measured = times_.find(measured_);
    if (base == times_.end() || measured == times_.end()) return;
    std::printf("%s: %.*f in CPU time, %.*f in real time%s\n", label_.c_str(), decimals_,
                measured->second.first / base->second.first, decimals_,
                measured->second.second / base->second.second, note_.c_str());
  }

 private:
  std::string measured_, baseline_, label_;
  int decimals_;
  std::string note_;
  std::map<std::string, std::pair<double, double>> times_;  // CPU time, real time
};
