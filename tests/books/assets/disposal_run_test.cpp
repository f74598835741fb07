// A disposal typed in "Dismissione cespiti" ends the asset's depreciation
// on the disposal date and gives its gain or loss; the next depreciation
// run, its document and the asset card agree with the hand calculation.
#include <gtest/gtest.h>

#include "books/assets/asset_card.h"
#include "books/assets/disposal.h"
#include "screens_fixture.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"
#include "vorlan/resources/resource_file.h"

namespace kob::assets::test {
namespace {

using namespace kob::key;

// The figures of a disposal, by hand:
// - cost 6,000.00 at 20 % (category 006), in service since 2024, fund
//   2,400.00 before 2026, sold on 30 June 2026 for 2,500.00: days 181 - 1 =
//   180, quota 6,000.00 x 20 % x 180 / 365 = 591.78 (591.7808), fund
//   2,991.78, book value 3,008.22, loss 2,500.00 - 3,008.22 = -508.22;
// - the same asset sold for 3,500.00: gain 491.78;
// - bought on 1 April 2026 (10,000.00), sold on 1 October 2026 for
//   9,500.00: days 273 (the day before 1 October) - 90 (the days before
//   1 April) = 183, quota 10,000.00 x 20 % x 183 / 365 = 1,002.74
//   (1,002.7397), book value 8,997.26, gain 502.74;
// - fully depreciated (fund 6,000.00) and sold for 100.00: no quota, book
//   value 0, gain 100.00;
// - an end date already on the asset (31 March) stops the depreciation
//   there, whatever the disposal date (30 June): days 89, quota
//   6,000.00 x 20 % x 89 / 365 = 292.60 (292.6027), book value 3,307.40,
//   loss 2,500.00 - 3,307.40 = -807.40.
TEST(DisposalFigures, QuotaUpToTheEndAndGainOrLoss) {
  struct Case {
    double cost, fund;
    Date entry, end, disposal;
    double sale;
    double quota, bookValue, gainOrLoss;
    Date wantEnd;
  };
  const auto d = [](int m, int day) { return Date::fromYmd(2026, m, day); };
  const Date y2024 = Date::fromYmd(2024, 1, 1);
  const Case cases[] = {
      {6000, 2400, y2024, {}, d(6, 30), 2500, 591.78, 3008.22, -508.22, d(6, 30)},
      {6000, 2400, y2024, {}, d(6, 30), 3500, 591.78, 3008.22, 491.78, d(6, 30)},
      {10000, 0, d(4, 1), {}, d(10, 1), 9500, 1002.74, 8997.26, 502.74, d(10, 1)},
      {6000, 6000, y2024, {}, d(6, 30), 100, 0, 0, 100, d(6, 30)},
      {6000, 2400, y2024, d(3, 31), d(6, 30), 2500, 292.60, 3307.40, -807.40, d(3, 31)},
  };
  for (const Case& c : cases) {
    QuotaInput in;
    in.year = 2026;
    in.cost = in.depreciable = Cents::of(c.cost);
    in.previousFund = Cents::of(c.fund);
    in.protocolDate = in.entryDate = c.entry;
    in.disposalDate = c.end;
    in.coefficient = 20;
    const DisposalFigures f = disposalFigures(in, c.disposal, Cents::of(c.sale));
    EXPECT_EQ(f.end, c.wantEnd) << c.cost << " " << c.sale;
    EXPECT_EQ(f.quota, Cents::of(c.quota)) << c.cost << " " << c.sale;
    EXPECT_EQ(f.bookValue, Cents::of(c.bookValue)) << c.cost << " " << c.sale;
    EXPECT_EQ(f.gainOrLoss, Cents::of(c.gainOrLoss)) << c.cost << " " << c.sale;
  }
}

class DisposalRun : public AssetScreens {
 protected:
  // Disposal of asset 5 up to F10: number 3, 30 June, customer 1, sale value `sale`.
  std::vector<int> disposal(const std::string& sale) {
    return join({typed("5"), {kEnter}, {kEnter, kEnter}, typed("3"), {kEnter}, typed("30062026"), {kEnter},
                 typed("1"), {kEnter}, typed(sale), {kEnter}, {kF10}});
  }
};

// The case: the year was run before the sale (a full year, 1,200.00);
// the disposal then typed stops the depreciation on 30 June, says the run
// must be made again, and the run gives 591.78 (hand calculation above).
TEST_F(DisposalRun, TypedDisposalStopsTheDepreciationAndGivesTheLoss) {
  addAsset({.code = "000005", .cost = 6000, .entry = Date::fromYmd(2024, 1, 1), .previousFund = 2400});
  runAt(day(12, 31), "S");
  ASSERT_EQ(quotas(kYear), (std::vector<std::string>{"000005 1200.00"}));
  ASSERT_TRUE(runWithKeys("KOB_DISCESP", join({disposal("2500"), {kEnter}, {kEsc}})));
  EXPECT_TRUE(sawText("508,22")) << "the loss shown on the form";
  EXPECT_TRUE(sawText("1.200,00) diventa 591,78"));
  EXPECT_EQ(dateOf("000005", "DATFIN"), day(6, 30));
  EXPECT_EQ(dateOf("000005", "DATAFAT"), day(6, 30));
  EXPECT_EQ(textOf("csp", "000005", "NUMFAT"), "000003");
  EXPECT_EQ(textOf("csp", "000005", "CODCLI"), "000001");
  EXPECT_DOUBLE_EQ(assetField("000005", "VALVEN"), 2500);
  EXPECT_DOUBLE_EQ(assetField("000005", "PLUSMIN"), -508.22);

  runAt(day(12, 31), "SS");
  EXPECT_EQ(quotas(kYear), (std::vector<std::string>{"000005 591.78"}));
  EXPECT_DOUBLE_EQ(assetField("000005", "FONDOFFD"), 2991.78);
  EXPECT_DOUBLE_EQ(assetField("000005", "STORICOD"), 6000);
  EXPECT_EQ(za("000001", day(12, 31)), (std::vector<std::string>{"A G 680206 591.78 0.00", "R G 050206 0.00 591.78"}));
  EXPECT_EQ(zaHeads("000001"), 1);
  expectSoundBooks();
}

// A disposal typed before any run: no note; the run alone gives 591.78.
TEST_F(DisposalRun, DisposalBeforeTheRun) {
  addAsset({.code = "000005", .cost = 6000, .entry = Date::fromYmd(2024, 1, 1), .previousFund = 2400});
  ASSERT_TRUE(runWithKeys("KOB_DISCESP", join({disposal("3500"), {kEsc}})));
  EXPECT_FALSE(sawText("Rieseguire"));
  EXPECT_DOUBLE_EQ(assetField("000005", "PLUSMIN"), 491.78);
  runAt(day(12, 31), "S");
  EXPECT_EQ(quotas(kYear), (std::vector<std::string>{"000005 591.78"}));
  expectSoundBooks();
}

// A disposal date corrected moves the end it gave the asset: 31 July,
// days 212 - 1 = 211, quota 6,000.00 x 20 % x 211 / 365 = 693.70
// (693.6986), book value 6,000.00 - 3,093.70 = 2,906.30, loss -406.30.
// An end date of the asset's own stays.
TEST_F(DisposalRun, ACorrectedDateMovesTheEndItGave) {
  addAsset({.code = "000005", .cost = 6000, .entry = Date::fromYmd(2024, 1, 1), .previousFund = 2400});
  ASSERT_TRUE(runWithKeys("KOB_DISCESP", join({disposal("2500"), {kEsc}})));
  ASSERT_EQ(dateOf("000005", "DATFIN"), day(6, 30));
  ASSERT_TRUE(runWithKeys("KOB_DISCESP", join({typed("5"), {kEnter}, {kEnter, kEnter, kEnter}, typed("31072026"),
                                               {kEnter}, {kEnter}, {kEnter}, {kF10}, {kEsc}})));
  EXPECT_EQ(dateOf("000005", "DATFIN"), day(7, 31));
  EXPECT_DOUBLE_EQ(assetField("000005", "PLUSMIN"), -406.30);
  runAt(day(12, 31), "N");
  EXPECT_EQ(quotas(kYear), (std::vector<std::string>{"000005 693.70"}));

  addAsset({.code = "000006", .cost = 6000, .entry = Date::fromYmd(2024, 1, 1), .disposal = day(3, 31)});
  ASSERT_TRUE(runWithKeys("KOB_DISCESP", join({typed("6"), {kEnter}, {kEnter, kEnter}, typed("4"), {kEnter},
                                               typed("30062026"), {kEnter}, typed("1"), {kEnter}, typed("0"),
                                               {kEnter}, {kF10}, {kEsc}})));
  EXPECT_EQ(dateOf("000006", "DATFIN"), day(3, 31));
  EXPECT_EQ(dateOf("000006", "DATAFAT"), day(6, 30));
}

// The card of the sold asset shows its end date, sale value and loss.
TEST_F(DisposalRun, CardShowsTheDisposal) {
  KOB_REQUIRE_OUTSIDE(!kob::testing::findInPath("qpdf").empty() && !kob::testing::findInPath("pdftotext").empty(),
                      "qpdf e pdftotext mancanti");
  const std::string container = data::test::tablesContainer({"stsche"});
  ASSERT_TRUE(rt.service<res::ResourceFile>().start(rt, container, "KOB", "", "1.0"));
  addAsset({.code = "000005", .cost = 6000, .entry = Date::fromYmd(2024, 1, 1), .previousFund = 2400});
  ASSERT_TRUE(runWithKeys("KOB_DISCESP", join({disposal("2500"), {kEsc}})));
  runAt(day(12, 31), "N");
  ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe\xA7" "ana\xA7sfa\xA7" "csp")}));
  dbf::WorkArea& csp = area("csp");
  csp.setOrder(1);
  ASSERT_TRUE(csp.seek(txt("000005"), false, false) && csp.found());
  backend->pause(60000);
  backend->key(kEnter);
  ASSERT_TRUE(printCard(rt, txt("pdf"), dir + "/scheda"));
  areas().closeAll();
  int status = 0;
  const std::string check =
      kob::testing::runProgram({kob::testing::findInPath("qpdf"), "--check", dir + "/scheda.pdf"}, status);
  EXPECT_EQ(status, 0) << check;
  const std::string text =
      kob::testing::runProgram({kob::testing::findInPath("pdftotext"), "-layout", dir + "/scheda.pdf", "-"}, status);
  EXPECT_NE(text.find("Dismesso il 30/06/2026"), std::string::npos) << text;
  EXPECT_NE(text.find("Valore vendita 2.500,00"), std::string::npos) << text;
  EXPECT_NE(text.find("Plusval. Minusval. -508,22"), std::string::npos) << text;
  EXPECT_NE(text.find("591,78"), std::string::npos) << text;
}

}  // namespace
}  // namespace kob::assets::test
