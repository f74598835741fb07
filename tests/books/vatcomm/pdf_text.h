// The text of a PDF as pdftotext -layout reads it, once qpdf --check has
// passed on it ("" with a failure otherwise); a file's bytes; the tidy check
// of a page.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/os/process.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"

namespace kob::vatcomm::test {

inline std::string checkedPdfText(const std::string& pdf) {
  int status = 0;
  const std::string check = kob::testing::runProgram({kob::testing::findInPath("qpdf"), "--check", pdf}, status);
  EXPECT_EQ(status, 0) << check;
  if (status != 0) return {};
  return kob::testing::runProgram({kob::testing::findInPath("pdftotext"), "-layout", pdf, "-"}, status);
}

inline bool pdfToolsThere() {
  return !kob::testing::findInPath("qpdf").empty() && !kob::testing::findInPath("pdftotext").empty();
}

inline std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// tidy finds no error in the HTML page at `path`.
inline void expectTidy(const std::string& path) {
  std::string error;
  EXPECT_TRUE(os::runProgram({"tidy", "-q", "-errors", "--show-warnings", "no", path}, error)) << error;
}

}  // namespace kob::vatcomm::test
