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
  // One printed line: "label: <ratio> in CPU time, <ratio> in real time" + note, with `decimals`
  // places.
  struct Ratio {
    std::string measured, baseline, label;
    int decimals;
    std::string note = "";
  };

  RatioReporter(std::string measured, std::string baseline, std::string label, int decimals, std::string note = "")
      : ratios_{{std::move(measured), std::move(baseline), std::move(label), decimals, std::move(note)}} {}
  explicit RatioReporter(std::vector<Ratio> ratios) : ratios_(std::move(ratios)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean") continue;
      times_[run.run_name.function_name] = {run.GetAdjustedCPUTime(), run.GetAdjustedRealTime()};
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const Ratio& r : ratios_) print(r);
  }

 private:
  void print(const Ratio& r) const {
    const auto base = times_.find(r.baseline);
    const auto measured = times_.find(r.measured);
    if (base == times_.end() || measured == times_.end()) return;
    std::printf("%s: %.*f in CPU time, %.*f in real time%s\n", r.label.c_str(), r.decimals,
                measured->second.first / base->second.first, r.decimals, measured->second.second / base->second.second,
                r.note.c_str());
  }

  std::vector<Ratio> ratios_;
  std::map<std::string, std::pair<double, double>> times_;  // CPU time, real time
};
