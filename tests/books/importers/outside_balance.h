// The journal of a company folder read by an independent DBF reader
// (python3-dbfread): every document (date, type, number) balances to the
// cent, rows outside the totals (B, L, H, P) left out. Prints the documents
// read and the ones that do not balance.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"

namespace kob::importers::test {

inline constexpr const char* kBalanceScript = R"(
import sys, dbfread
from decimal import Decimal
docs = {}
for r in dbfread.DBF(sys.argv[1] + '/mov001.dbf', encoding='cp1252'):
    if r['RIGA'] in ('B', 'L', 'H', 'P'):
        continue
    key = (str(r['DATA']), r['CAUS'], r['NDOC'])
    docs[key] = docs.get(key, Decimal(0)) + Decimal(str(r['DARE'] or 0)) - Decimal(str(r['AVERE'] or 0))
print('documents %d' % len(docs))
for key, sum in sorted(docs.items()):
    if sum != 0:
        print('unbalanced %s %s %s %s' % (key + (sum,)))
)";

// The documents python3-dbfread finds in `folder`, every one balanced.
inline void expectBalancedByDbfread(const std::string& folder, int documents) {
  const std::string python = kob::testing::findPythonWith("dbfread");
  if (python.empty() && !kob::testing::inCi()) GTEST_SKIP() << "python3 with dbfread is not on PATH";
  ASSERT_FALSE(python.empty());
  int code = -1;
  const std::string out = kob::testing::runProgram({python, "-c", kBalanceScript, folder}, code);
  ASSERT_EQ(code, 0) << out;
  EXPECT_EQ(out, "documents " + std::to_string(documents) + "\n");
}

}  // namespace kob::importers::test
