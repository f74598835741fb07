// Runs a benchmark's cases for one size of its data: each case registered
// under its name followed by "/<size>", run into the collector, and the
// registrations cleared for the next size, so that the ratio lines can
// name "<case>/<size>".
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "bench/support/time_collector.h"

namespace kob::benchmarks {

struct SizedCase {
  const char* name;
  void (*run)(benchmark::State&);
  int64_t iterations = 0;  // 0: as many as Google Benchmark chooses
};

inline void runSized(TimeCollector& collector, int size, std::initializer_list<SizedCase> cases) {
  const std::string suffix = "/" + std::to_string(size);
  for (const SizedCase& c : cases) {
    benchmark::internal::Benchmark* b =
        benchmark::RegisterBenchmark((c.name + suffix).c_str(), c.run)->Unit(benchmark::kMillisecond);
    if (c.iterations > 0) b->Iterations(c.iterations);
  }
  benchmark::RunSpecifiedBenchmarks(&collector);
  benchmark::ClearRegisteredBenchmarks();
}

}  // namespace kob::benchmarks
