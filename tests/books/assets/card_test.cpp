// The card of an asset: its rows from the quotas (the years carried into
// the first one, the running fund, the rate blank on a depreciable value of
// 0, the last six of more), and the card printed to PDF, checked by qpdf
// and read back by pdftotext.
#include <gtest/gtest.h>

#include "assets_fixture.h"
#include "books/assets/asset_card.h"
#include "platform/console/keys.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"
#include "vorlan/resources/resource_file.h"

namespace kob::assets::test {
namespace {

class Card : public AssetsTest {
 protected:
  Card() {
    container = data::test::tablesContainer({"stsche"});
    EXPECT_TRUE(rt.service<res::ResourceFile>().start(rt, container, "KOB", "", "1.0"));
  }
  // An asset in service since 2019 whose earlier fund is a 2022 quota,
  // with the quotas of 2023 to 2025.
  void since2019(const std::string& code, double cost) {
    addAsset({.code = code, .cost = cost, .entry = Date::fromYmd(2019, 1, 1)});
    addQuota(code, 2022, 6000);
    for (int y = 2023; y <= 2025; ++y) addQuota(code, y, 2000);
  }
  std::vector<CardRow> rows(const std::string& code, int entryYear, double depreciable) {
    EXPECT_TRUE(ok("NETAPRFILE", {txt("sfa")}));
    std::vector<CardRow> out = cardRows(area("sfa"), code, entryYear, Cents::of(depreciable), kYear);
    areas().closeAll();
    return out;
  }
  std::string container;
};

TEST_F(Card, FirstRowCarriesTheYearsBeforeItsQuota) {
  since2019("000001", 20000);
  const std::vector<CardRow> r = rows("000001", 2019, 20000);
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].label, "Anno 2019->2022   ");
  EXPECT_EQ(r[1].label, "Anno 2023         ");
  EXPECT_EQ(r[0].fund, Cents::of(6000));
  EXPECT_EQ(r[3].fund, Cents::of(12000));
  EXPECT_EQ(r[3].residual, Cents::of(8000));
  EXPECT_EQ(r[1].rate, " 10,00");
}

TEST_F(Card, RateIsBlankWithoutADepreciableValue) {
  addAsset({.code = "000001", .cost = 1000, .depreciable = 0, .entry = Date::fromYmd(2025, 1, 1)});
  addQuota("000001", 2025, 0);
  const std::vector<CardRow> r = rows("000001", 2025, 0);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(trimmed(r[0].rate), "");
  EXPECT_EQ(r[0].label, "Anno 2025         ");
}

TEST_F(Card, MoreThanSixQuotasShowTheLastSix) {
  addAsset({.code = "000001", .entry = Date::fromYmd(2018, 1, 1)});
  for (int y = 2018; y <= 2025; ++y) addQuota("000001", y, 500);
  const std::vector<CardRow> r = rows("000001", 2018, 10000);
  ASSERT_EQ(r.size(), kCardRows);
  EXPECT_EQ(r[0].label, "Anno 2018->2020   ");
  EXPECT_EQ(r[0].fund, Cents::of(1500));
  EXPECT_EQ(r.back().fund, Cents::of(4000));
}

TEST_F(Card, PrintedToPdf) {
  KOB_REQUIRE_OUTSIDE(!kob::testing::findInPath("qpdf").empty() && !kob::testing::findInPath("pdftotext").empty(),
                      "qpdf e pdftotext mancanti");
  since2019("000001", 20000);
  runAt(day(12, 31), "N");
  ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe\xA7" "ana\xA7sfa\xA7" "csp")}));
  dbf::WorkArea& csp = area("csp");
  csp.setOrder(1);
  ASSERT_TRUE(csp.seek(txt("000001"), false, false) && csp.found());
  backend->pause(60000);  // past the polls of the print
  backend->key(key::kEnter);  // the file made
  ASSERT_TRUE(printCard(rt, txt("pdf"), dir + "/scheda"));
  areas().closeAll();
  int status = 0;
  const std::string check = kob::testing::runProgram({kob::testing::findInPath("qpdf"), "--check", dir + "/scheda.pdf"}, status);
  EXPECT_EQ(status, 0) << check;
  const std::string text =
      kob::testing::runProgram({kob::testing::findInPath("pdftotext"), "-layout", dir + "/scheda.pdf", "-"}, status);
  EXPECT_NE(text.find("REGISTRO BENI AMMORTIZZABILI ANNO: 2026"), std::string::npos) << text;
  EXPECT_NE(text.find("Anno 2019->2022"), std::string::npos) << text;
  EXPECT_NE(text.find("6.000,00"), std::string::npos) << text;
  EXPECT_NE(text.find("16.000,00"), std::string::npos) << text;  // the fund after the 2026 quota of 4,000.00
  EXPECT_NE(text.find("MACCHINE UFFICIO ELETTRONICHE"), std::string::npos) << text;
}

}  // namespace
}  // namespace kob::assets::test
