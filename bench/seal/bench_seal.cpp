// The work a password seal takes: the current seal (PBKDF2-HMAC-SHA-256,
// kSealIterations rounds) against the earlier one-pass keyed digest, so that
// the figure shows how much slower a search of a copied code table becomes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "vorlan/users/password_seal.h"

namespace {

using kob::users::kDefaultPasswordKey;

double secondsPer(benchmark::State& state, bool current) {
  const auto t0 = std::chrono::steady_clock::now();
  int64_t n = 0;
  for (auto _ : state) {
    std::string seal = current ? kob::users::sealWithKey(kDefaultPasswordKey, "001", "SEGRETO")
                               : kob::users::legacySeal(kDefaultPasswordKey, "001", "SEGRETO");
    benchmark::DoNotOptimize(seal);
    ++n;
  }
  const auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(t1 - t0).count() / static_cast<double>(n ? n : 1);
}

double currentSeconds = 0;
double legacySeconds = 0;

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("seal_current", [](benchmark::State& st) { currentSeconds = secondsPer(st, true); })
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("seal_legacy", [](benchmark::State& st) { legacySeconds = secondsPer(st, false); })
      ->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (currentSeconds <= 0 || legacySeconds <= 0) return 1;
  std::printf("figure: seal_ms %.2f\n", currentSeconds * 1000);
  std::printf("figure: seals_per_second_per_core %.0f\n", 1 / currentSeconds);
  std::printf("ratio: seal_vs_legacy %.0f\n", currentSeconds / legacySeconds);
  return 0;
}
