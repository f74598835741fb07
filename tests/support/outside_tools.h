// The outside tools and shared files some tests need: a program found on
// PATH, and the rule for when one is missing: in CI (CI=true) the test
// fails, elsewhere it is skipped with the reason.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "tests/support/run_program.h"

namespace kob::testing {

// The full path of `name` in a folder of PATH, or "" when none holds it.
inline std::string findInPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (size_t start = 0; start <= dirs.size();) {
    const size_t end = dirs.find(':', start);
    const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return {};
}

// The first python3 of the PATH folders that can import `module` (a PATH
// may put an interpreter without the system's packages first), or "".
inline std::string findPythonWith(const std::string& module) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (size_t start = 0; start <= dirs.size();) {
    const size_t end = dirs.find(':', start);
    const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::string candidate = (dir.empty() ? "." : dir) + "/python3";
    int status = -1;
    if (::access(candidate.c_str(), X_OK) == 0) runProgram({candidate, "-c", "import " + module}, status);
    if (status == 0) return candidate;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return {};
}

// Whether the tests run in CI, where nothing they need may be missing.
inline bool inCi() {
  const char* ci = std::getenv("CI");
  return ci && std::string_view(ci) == "true";
}

}  // namespace kob::testing

// Ends the test when `available` is false: a failure in CI, a skip elsewhere.
#define KOB_REQUIRE_OUTSIDE(available, reason)               \
  do {                                                       \
    if (!(available)) {                                      \
      if (::kob::testing::inCi()) FAIL() << (reason);        \
      GTEST_SKIP() << (reason);                              \
    }                                                        \
  } while (0)
