// TimeCollector: the console reporter of Google Benchmark that also keeps
// each benchmark's adjusted real time and CPU time by name, so that a
// program can print its ratios after the runs. Every `ratio:` line carries
// both: "ratio: <what> <wall ratio> (cpu <cpu ratio>)". A benchmark whose
// work runs in a child process (zip, unzip) reports the children's CPU
// seconds per iteration in the counter kChildCpu, added to its CPU time.
#pragma once

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace kob::benchmarks {

inline constexpr const char* kChildCpu = "child_cpu_s";

// CPU seconds used so far by the children this process waited for.
inline double childCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_CHILDREN, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

class TimeCollector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      double cpu = r.GetAdjustedCPUTime();
      if (auto c = r.counters.find(kChildCpu); c != r.counters.end())
        cpu += c->second.value * benchmark::GetTimeUnitMultiplier(r.time_unit);
      times[r.benchmark_name()] = r.GetAdjustedRealTime();
      cpuTimes[r.benchmark_name()] = cpu;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Wall and CPU time of a benchmark: its "_median" aggregate when it was
  // repeated, else the run of that name, else the run whose name is that
  // name followed by '/' (e.g. "/iterations:3"), the median of its
  // repetitions when it was repeated; 0 when none ran.
  double wall(const std::string& name) const { return lookUp(times, name); }
  double cpu(const std::string& name) const { return lookUp(cpuTimes, name); }

  // Prints "ratio: <label> <wall> (cpu <cpu>)" of a benchmark over its
  // reference; nothing when either did not run. Returns the wall ratio.
  double printRatio(const std::string& label, const std::string& name, const std::string& reference) const {
    const double w = wall(name), rw = wall(reference), c = cpu(name), rc = cpu(reference);
    if (w <= 0 || rw <= 0) return 0;
    std::printf("ratio: %s %.2f (cpu %.2f)\n", label.c_str(), w / rw, rc > 0 ? c / rc : 0.0);
    return w / rw;
  }

  std::map<std::string, double> times;     // benchmark name -> real time in its unit
  std::map<std::string, double> cpuTimes;  // benchmark name -> CPU time in its unit

 private:
  static double lookUp(const std::map<std::string, double>& m, const std::string& name) {
    if (auto it = m.find(name + "_median"); it != m.end()) return it->second;
    if (auto it = m.find(name); it != m.end()) return it->second;
    // A name with its run's suffix ("/iterations:2"): the median of the
    // repetitions when there were some, else the run itself.
    double single = 0;
    for (auto it = m.lower_bound(name + "/"); it != m.end() && it->first.rfind(name + "/", 0) == 0; ++it) {
      const std::string suffix = it->first.substr(name.size());
      if (suffix.find('_') == std::string::npos && single == 0) single = it->second;
      if (suffix.size() > 7 && suffix.compare(suffix.size() - 7, 7, "_median") == 0 &&
          suffix.find('_') == suffix.size() - 7)
        return it->second;
    }
    return single;
  }
};

// Adds the CPU time of the children waited for since `before` to a
// benchmark's counters, per iteration.
inline void reportChildCpu(benchmark::State& state, double before) {
  state.counters[kChildCpu] = benchmark::Counter(childCpuSeconds() - before, benchmark::Counter::kAvgIterations);
}

}  // namespace kob::benchmarks
