// The key monkey over every main-menu entry that has its function: one test
// per group of entries (the entries of a top menu, a few at a time), each
// entry a seeded round of keys on a copy of the demo company (see
// monkey_run.h). The environment makes it longer or replays a failure:
//   KOB_MONKEY_ENTRY    only the entry of this name (as the failure names it)
//   KOB_MONKEY_SECONDS  keep starting new rounds (next seeds) for this long
//                       on each entry
//   KOB_MONKEY_SEED     the seed of the first round (default: from the entry)
//   KOB_MONKEY_BASE     the base of the seeds drawn from the entry's name
//                       (default 1, as CI runs): another base, other seeds
//   KOB_MONKEY_WAITS    waits answered per round (default 1500; in CI, CI=true,
//                       a short round of 300: every entry still gets its
//                       round, the long runs are scripts/monkey's)
//   KOB_MONKEY_KEYS     "narrow": the key set from before it was widened
//                       (replays the seeds found then)
//   KOB_MONKEY_TRACE    from this wait on, every screen and key to stderr
// scripts/monkey sets them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "tests/app/monkey/monkey_run.h"
#include "tests/support/outside_tools.h"

namespace kob::monkey {
namespace {

// Waits answered per round: on a developer's machine, and in CI.
constexpr long kWaits = 1500;
constexpr long kCiWaits = 300;

long envNumber(const char* name, long otherwise) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtol(v, nullptr, 10) : otherwise;
}

std::string envText(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Rounds on one entry until its time is spent; false at the first failure.
bool monkeyOn(const Entry& entry) {
  const long seconds = envNumber("KOB_MONKEY_SECONDS", 0);
  const std::string given = envText("KOB_MONKEY_SEED");
  Limits limits;
  limits.waits = envNumber("KOB_MONKEY_WAITS", kob::testing::inCi() ? kCiWaits : kWaits);
  limits.seconds = seconds > 0 ? static_cast<double>(seconds) : 20.0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  const uint64_t base = static_cast<uint64_t>(envNumber("KOB_MONKEY_BASE", 1));
  uint64_t seed = given.empty() ? seedOf(entry.name, base) : std::strtoull(given.c_str(), nullptr, 10);
  int rounds = 0;
  long waits = 0;
  do {
    const Outcome o = runEntry(entry, seed, limits);
    ++rounds;
    waits += o.waits;
    if (!o.ok) {
      ADD_FAILURE() << entry.path << ": " << o.failure << "\nseed " << seed << ", " << o.waits
                    << " waits answered\nreplay: " << (envText("KOB_MONKEY_KEYS") == "narrow" ? "KOB_MONKEY_KEYS=narrow " : "")
                    << "KOB_MONKEY_SEED=" << seed << " KOB_MONKEY_WAITS=" << o.waits
                    << " scripts/monkey 0 " << entry.name;
      return false;
    }
    ++seed;
  } while (std::chrono::steady_clock::now() < until);
  std::printf("%s (%s): %d rounds, %ld waits answered\n", entry.path.c_str(), entry.name.c_str(), rounds, waits);
  return true;
}

class KeyMonkey : public ::testing::TestWithParam<std::string> {};

TEST_P(KeyMonkey, TypesOnTheDemoCompany) {
  const std::string only = envText("KOB_MONKEY_ENTRY");
  int ran = 0;
  for (const Entry& entry : entries()) {
    if (entry.group != GetParam() || (!only.empty() && entry.name != only)) continue;
    ++ran;
    monkeyOn(entry);
  }
  if (ran == 0 && !only.empty()) GTEST_SKIP() << only << " is not in this group";
  EXPECT_GT(ran, 0);
}

INSTANTIATE_TEST_SUITE_P(Entries, KeyMonkey, ::testing::ValuesIn(groups()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace kob::monkey
