// The one refusal a test case expects: its file, line and a part of its
// reason; line 0 expects none.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "books/importers/import_plan.h"
#include "books/importers/import_summary.h"

namespace kob::importers::test {

// A file whose reading refuses one line.
struct RefusalCase {
  const char* what;
  std::vector<std::string> lines;
  int line;
  const char* reason;
};

// A file imported whole: how many documents it writes, the one line it
// refuses (0: none) and where a blank line stopped reading.
struct FileCase {
  const char* name;
  std::vector<std::string> lines;
  std::string end = "\n";
  bool lastEnded = true;
  int written;
  int refusedLine;
  const char* reason;
  int blankLineAt = 0, leftUnread = 0;
};

inline void expectOnlyRefusal(const std::vector<RefusedLine>& refused, const std::string& file, int line,
                              const std::string& reason, const std::string& what) {
  if (line == 0) {
    EXPECT_TRUE(refused.empty()) << what << ": " << (refused.empty() ? "" : refusedText(refused[0]));
    return;
  }
  ASSERT_EQ(refused.size(), 1u) << what;
  EXPECT_EQ(refused[0].file, file) << what;
  EXPECT_EQ(refused[0].line, line) << what;
  EXPECT_NE(refusedText(refused[0]).find(reason), std::string::npos) << what << ": " << refusedText(refused[0]);
}

}  // namespace kob::importers::test
