// The received e-invoices of the shared test data, read in place. Without
// them a test is skipped, except under CI=true, where it fails.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/outside_tools.h"

namespace kob::einvoice::test {

inline std::string receivedFolder() { return KOB_SHARED_DIR "/testdata/fatturapa/received/"; }

inline bool sharedDataMissing() { return !std::filesystem::is_directory(receivedFolder()); }

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string received(const std::string& name) { return readFile(receivedFolder() + name); }

}  // namespace kob::einvoice::test

#define KOB_NEEDS_SHARED_DATA() \
  KOB_REQUIRE_OUTSIDE(!::kob::einvoice::test::sharedDataMissing(), "shared test data missing")
