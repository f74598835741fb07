// The one refusal a test case expects: its file, line and a part of its
// reason; line 0 expects none.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "books/importers/import_plan.h"
#include "books/importers/import_summary.h"

namespace kob::importers::test {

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
