// The received e-invoices of the shared test data, read in place. Without
// them a test is skipped, except under CI=true, where it fails.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kob::einvoice::test {

inline std::string receivedFolder() { return KOB_SHARED_DIR "/testdata/fatturapa/received/"; }

inline bool sharedDataMissing() {
  if (std::filesystem::is_directory(receivedFolder())) return false;
  const char* ci = std::getenv("CI");
  if (ci && std::string(ci) == "true") ADD_FAILURE() << "missing " << receivedFolder();
  return true;
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string received(const std::string& name) { return readFile(receivedFolder() + name); }

}  // namespace kob::einvoice::test

#define KOB_NEEDS_SHARED_DATA()                      \
  do {                                               \
    if (::kob::einvoice::test::sharedDataMissing()) \
      GTEST_SKIP() << "shared test data missing";    \
  } while (0)
