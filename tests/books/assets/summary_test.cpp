// The year's summaries by category and by depreciation expense account
// after a run: an asset disposed in the year shows its fund as a negative
// disposed fund and nothing left; one disposed earlier carries nothing;
// two categories sharing an expense account give one line; the grand
// totals of both agree; both printed to PDF, checked by qpdf and read back
// by pdftotext; an empty register is told.
#include <gtest/gtest.h>

#include "assets_fixture.h"
#include "books/assets/asset_data.h"
#include "books/assets/asset_summary.h"
#include "platform/console/keys.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"
#include "vorlan/resources/resource_file.h"

namespace kob::assets::test {
namespace {

class Summary : public AssetsTest {
 protected:
  Summary() {
    container = data::test::tablesContainer({"stregbs", "stregbc"});
    EXPECT_TRUE(rt.service<res::ResourceFile>().start(rt, container, "KOB", "", "1.0"));
  }
  // Four assets in three categories, 003 booked on the expense account of
  // 006: one of the year (1 July), one with 4,000.00 before, one disposed
  // on 31 March, one disposed last year.
  void fourAssets() {
    setCode("Q003", "FILLER", categoryFiller(15, "030202", "680206", "050203"));
    addAccounts({{"680206", "AMM.TO MACCHINE UFFICIO", "CN"}});
    addAsset({.code = "000001", .entry = day(7, 1)});
    addAsset({.code = "000002", .entry = Date::fromYmd(2024, 1, 1), .previousFund = 4000});
    addAsset({.code = "000003", .category = "003", .cost = 5000, .entry = Date::fromYmd(2025, 1, 1),
              .disposal = day(3, 31), .previousFund = 750});
    addAsset({.code = "000004", .category = "004", .cost = 1000, .entry = Date::fromYmd(2024, 1, 1),
              .disposal = Date::fromYmd(kYear - 1, 6, 30), .previousFund = 500});
    runAt(day(12, 31), "N");
  }
  template <class F>
  std::vector<SummaryLine> lines(F summary) {
    EXPECT_TRUE(ok("NETAPRFILE", {txt("pdc\xA7tabe\xA7sfa\xA7" "csp")}));
    std::vector<SummaryLine> out = summary(rt, kYear);
    areas().closeAll();
    return out;
  }
  std::string container;
};

std::vector<std::string> texts(const std::vector<SummaryLine>& lines) {
  std::vector<std::string> out;
  for (const SummaryLine& l : lines) out.push_back(std::string(1, l.kind) + " " + trimmed(l.text));
  return out;
}

TEST_F(Summary, ByCategoryWithItsDisposals) {
  fourAssets();
  const std::vector<SummaryLine> l = lines(summaryByCategory);
  ASSERT_EQ(texts(l), (std::vector<std::string>{"A 000003 Bene 000003", "T 003 MACCHINARI", "A 000004 Bene 000004",
                                                "T 004 ATTREZZATURE", "A 000002 Bene 000002", "A 000001 Bene 000001",
                                                "T 006 MACCHINE UFFICIO ELE", "G Totali"}));
  const SummaryAmounts& disposed = l[0].amounts;  // 5,000.00 at 15 % for 89 days
  EXPECT_EQ(disposed.quota, Cents::of(182.88));
  EXPECT_EQ(disposed.previous, Cents::of(750));
  EXPECT_EQ(disposed.disposed, Cents::of(-932.88));
  EXPECT_EQ(disposed.cost, Cents());
  EXPECT_EQ(disposed.fund, Cents());
  EXPECT_EQ(disposed.residual, Cents());
  const SummaryAmounts& earlier = l[2].amounts;
  EXPECT_EQ(earlier.previous, Cents());
  EXPECT_EQ(earlier.disposed, Cents());
  EXPECT_EQ(earlier.fund, Cents());
  const SummaryAmounts& office = l[6].amounts;  // 1,008.22 + 2,000.00 on 20,000.00
  EXPECT_EQ(office.quota, Cents::of(3008.22));
  EXPECT_EQ(office.previous, Cents::of(4000));
  EXPECT_EQ(office.fund, Cents::of(7008.22));
  EXPECT_EQ(office.residual, Cents::of(12991.78));
  EXPECT_EQ(l[7].amounts.quota, Cents::of(3191.10));
}

TEST_F(Summary, SharedExpenseAccountGivesOneLineAndTheSameTotals) {
  fourAssets();
  const std::vector<SummaryLine> byCategory = lines(summaryByCategory);
  const std::vector<SummaryLine> byAccount = lines(summaryByAccount);
  ASSERT_EQ(byAccount.size(), 3u);
  EXPECT_EQ(byAccount[0].text.substr(0, 6), "680204");
  EXPECT_EQ(trimmed(byAccount[1].text), "680206 AMM.TO MACCHINE U");
  EXPECT_EQ(byAccount[1].amounts.quota, Cents::of(3191.10));  // 003 and 006 together
  EXPECT_EQ(byAccount[1].amounts.disposed, Cents::of(-932.88));
  const SummaryAmounts& a = byAccount.back().amounts;
  const SummaryAmounts& c = byCategory.back().amounts;
  EXPECT_EQ(a.cost, c.cost);
  EXPECT_EQ(a.quota, c.quota);
  EXPECT_EQ(a.previous, c.previous);
  EXPECT_EQ(a.disposed, c.disposed);
  EXPECT_EQ(a.fund, c.fund);
  EXPECT_EQ(a.residual, c.residual);
}

TEST_F(Summary, PrintedToPdf) {
  KOB_REQUIRE_OUTSIDE(!kob::testing::findInPath("qpdf").empty() && !kob::testing::findInPath("pdftotext").empty(),
                      "qpdf e pdftotext mancanti");
  fourAssets();
  ASSERT_TRUE(ok("NETAPRFILE", {txt("pdc\xA7tabe\xA7sfa\xA7" "csp")}));
  for (int i = 0; i < 2; ++i) {  // each file made
    backend->pause(60000);
    backend->key(key::kEnter);
  }
  ASSERT_TRUE(printSummaries(rt, txt("pdf"), dir + "/riepilogo"));
  areas().closeAll();
  for (const char* part : {"_cat", "_conti"}) {
    const std::string pdf = dir + "/riepilogo" + part + ".pdf";
    int status = 0;
    const std::string check = kob::testing::runProgram({kob::testing::findInPath("qpdf"), "--check", pdf}, status);
    EXPECT_EQ(status, 0) << check;
    const std::string text =
        kob::testing::runProgram({kob::testing::findInPath("pdftotext"), "-layout", pdf, "-"}, status);
    EXPECT_NE(text.find("RIEPILOGO BENI AMMORTIZZABILI ANNO 2026"), std::string::npos) << text;
    EXPECT_NE(text.find("F.amm.beni dism."), std::string::npos) << text;
    EXPECT_NE(text.find("-932,88"), std::string::npos) << text;
    EXPECT_NE(text.find("3.191,10"), std::string::npos) << text;
    EXPECT_NE(text.find("Totali"), std::string::npos) << text;
    if (std::string(part) == "_cat") {
      EXPECT_NE(text.find("1.008,22"), std::string::npos) << text;  // 10,000.00 at 20 % from 1 July
      EXPECT_NE(text.find("182,88"), std::string::npos) << text;    // 5,000.00 at 15 % for 89 days
    }
  }
}

TEST_F(Summary, EmptyRegisterIsTold) {
  backend->key(key::kEnter);
  call("KOB_STXCAT");
  EXPECT_TRUE(sawText("Archivio cespiti vuoto"));
}

}  // namespace
}  // namespace kob::assets::test
