// The cash flow over the demo company: for every cash and bank account of
// its chart, over the whole year and over a period that leaves earlier
// movements out, the lines with the brought-forward line add up to the
// account's movements.
#include <gtest/gtest.h>

#include <filesystem>

#include "books/statements/cash_flow.h"
#include "tests/books/statements/demo_company_fixture.h"

namespace kob::statements::test {
namespace {

// A cash account's own row counted in its movements: of a journal, sales or
// purchase document, not a VAT-ledger, balance or open-item row.
bool counted(const std::string& cls, const std::string& letter) {
  return (cls == "A" || cls == "V" || cls == "P") && letter.size() == 1 && std::string("BDHPL").find(letter) == std::string::npos;
}

using CashFlowDemoTest = DemoCompanyTest;

TEST_F(CashFlowDemoTest, EveryCashAccountsLinesAddUpToItsMovements) {
  std::string problem;
  ASSERT_TRUE(openDemo(problem)) << problem;
  ASSERT_TRUE(ok("NETAPRFILE", {txt("pdc\xA7mov")}));
  std::vector<std::string> cash;
  dbf::WorkArea& pdc = area("pdc");
  for (pdc.goTop(); !pdc.eof(); pdc.skip(1)) {
    const std::string code = pdc.text("CODICE");
    if (trimmed(code).size() == 6 && (code.starts_with("1601") || code.starts_with("1602"))) cash.push_back(code);
  }
  ASSERT_FALSE(cash.empty());
  dbf::WorkArea& mov = area("mov");
  int moved = 0;
  for (const std::string& code : cash)
    for (const int fromMonth : {1, 3}) {
      const Date first = Date::fromYmd(2025, fromMonth, 1), last = Date::fromYmd(2025, 12, 31);
      Cents lines, movements;
      for (const FlowLine& l : cashAccountLines(mov, code, first, last, 2025)) lines += l.debit - l.credit;
      for (mov.setOrder(0), mov.goTop(); !mov.eof(); mov.skip(1))
        if (mov.text("CONTIP") == "G" && mov.text("CODICE") == code && counted(mov.text("CDOC"), mov.text("RIGA")))
          movements += Cents::of(mov.number("DARE")) - Cents::of(mov.number("AVERE"));
      EXPECT_EQ(lines, movements) << code << " from month " << fromMonth;
      moved += movements != Cents();
    }
  EXPECT_GT(moved, 0);  // the demo moves money
  areas().closeAll();
}

}  // namespace
}  // namespace kob::statements::test
