// TimeCollector: the console reporter of Google Benchmark that also keeps
// each benchmark's adjusted real time by name, so that a program can print
// its ratios after the runs.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace kob::benchmarks {

class TimeCollector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;  // benchmark name -> time in its unit
};

}  // namespace kob::benchmarks
