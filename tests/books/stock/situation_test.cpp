// The stock situation and the warehouse freeze: the same valuation read
// live or from frozen months, a period cut inside frozen months, the
// month records of a freeze, an unbalanced month or period, and `mrt` as
// an independent reader sees it.
#include <gtest/gtest.h>

#include "books/stock/warehouse_freeze.h"
#include "stock_fixture.h"
#include "tests/support/outside_tools.h"
#include "tests/support/resource_form.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/users/user_login.h"
#include "vorlan/users/user_state.h"

namespace kob::stock::test {
namespace {

TEST_F(StockTest, YearValuation) {
  year();
  const SituationOutcome out = build(day(1, 1), day(12, 31));
  ASSERT_TRUE(out.ok()) << out.message;
  EXPECT_EQ(valuation(), (std::vector<std::string>{
                             "ART001 5.00 66.67 75.00 50.00 | 10.00 100.00 20.00 300.00 25.00 500.00",
                             "ART002 4.00 40.00 40.00 40.00 | 0.00 0.00 8.00 80.00 4.00 61.00",
                         }));
  const auto period = periodOf(area("mrs"));
  ASSERT_TRUE(period);
  EXPECT_EQ(period->first, day(1, 1));
}

TEST_F(StockTest, FrozenMonthsGiveTheSameValuation) {
  year();
  ASSERT_TRUE(build(day(1, 1), day(12, 31)).ok());
  const std::vector<std::string> live = valuation();
  for (const char* m : {"01", "02", "03", "04"}) ASSERT_TRUE(freezeMag(m)) << m;
  setFlags("SSSSNNNNNNNN");
  ASSERT_TRUE(build(day(1, 1), day(12, 31)).ok());
  EXPECT_EQ(valuation(), live);
  // January's opening stock is kept by the freeze.
  dbf::WorkArea& mrm = area("mrm");
  mrm.setOrder(1);
  ASSERT_TRUE(mrm.seek(txt("ART001"), true, false));
  EXPECT_EQ(money(mrm.number("QADARE")), "10.00");
}

TEST_F(StockTest, PeriodInsideFrozenMonthsReadsItsEdgesLive) {
  year();
  ASSERT_TRUE(freezeMag("03"));
  ASSERT_TRUE(freezeMag("04"));
  setFlags("NNSSNNNNNNNN");
  // Written after the freeze: a March row in the period is read live, an
  // April row is not (April comes from the progressives), nor a row of
  // March before the period.
  sale(day(3, 20), "000010", "ART001", 1, 20);
  sale(day(4, 10), "000011", "ART001", 2, 40);
  sale(day(3, 10), "000012", "ART001", 3, 60);
  ASSERT_TRUE(build(day(3, 15), day(5, 31)).ok());
  const std::vector<std::string> v = valuation();
  ASSERT_EQ(v.size(), 2u);
  // ART001 in the period: only the sale of 20 March (1 piece, 20.00).
  EXPECT_EQ(v[0], "ART001 -1.00 0.00 0.00 0.00 | 0.00 0.00 0.00 0.00 1.00 20.00");
  // ART002: the purchase of 20 March live, April frozen, May live.
  EXPECT_EQ(v[1], "ART002 4.00 40.00 40.00 40.00 | 0.00 0.00 8.00 80.00 4.00 61.00");
}

TEST_F(StockTest, BalancedMonthFreezesWithOneTotalRecord) {
  year();
  ASSERT_TRUE(freezeMag("03"));
  const std::vector<std::string> mrg = monthly("mrg", "03");
  EXPECT_EQ(std::count_if(mrg.begin(), mrg.end(), [](const std::string& s) { return s[0] == 'R'; }), 1);
  EXPECT_EQ(mrg.back(), "R 000000 707.60 707.60");
  EXPECT_EQ(monthly("mrm", "03").front(), "- 000000 707.60 707.60");
  ASSERT_TRUE(freezeMag("03"));  // twice gives the same records
  EXPECT_EQ(monthly("mrg", "03"), mrg);
}

TEST_F(StockTest, UnbalancedMonthLeavesNoProgressives) {
  purchase(day(3, 20), "000001", "ART001", 8, 80, false);
  backend->key(key::kEnter);
  EXPECT_FALSE(freezeMag("03"));
  EXPECT_TRUE(sawText("Congelamento impossibile:"));
  EXPECT_TRUE(monthly("mrg", "03").empty());
  EXPECT_TRUE(monthly("mrm", "03").empty());
}

TEST_F(StockTest, UnbalancedPeriodLeavesNoValuation) {
  year();
  ASSERT_TRUE(build(day(1, 1), day(12, 31)).ok());
  ASSERT_FALSE(valuation().empty());
  purchase(day(6, 1), "000009", "ART001", 8, 80, false);
  const SituationOutcome out = build(day(1, 1), day(12, 31));
  EXPECT_TRUE(out.unbalanced);
  EXPECT_TRUE(valuation().empty());
  EXPECT_FALSE(periodOf(area("mrs")));
}

// The freezing screen of a warehouse company: a March whose warehouse rows
// do not balance stays open in the accounting progressives too. The month
// is made unbalanced by a purchase written without its VAT row and without
// its journal document; the checker names that purchase and nothing else:
// the screen itself wrote nothing unsound.
TEST_F(StockTest, ScreenKeepsTheMonthOpenWhenTheWarehouseDoesNotBalance) {
  rt.service<users::UserState>().setCode(rt, users::kSupervisorCode);
  rt.service<Variables>().setPublic("MAGA", yes(true));
  ASSERT_TRUE(ok("NETAPRFILE", {txt("*tmov")}));
  saveNew("P ", day(3, 1), {{"G", "100104", "D", 12.5}, {"G", "140101", "A", 12.5}});
  purchase(day(3, 20), "000001", "ART001", 8, 80, false);
  areas().closeAll();
  rt.service<forms::FormCatalog>().add(kob::testing::resourceForm("gelato"));
  backend->keys({key::kEnter, key::kEnter});
  backend->text("S");
  backend->keys({key::kF10, key::kEnter});
  call("PRG135");
  EXPECT_TRUE(sawText("Congelamento impossibile:"));
  ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe\xA7*prg\xA7*mrg\xA7*mrm")}));
  EXPECT_EQ(journal::MonthFreeze::flags(rt), std::string("NNNNNNNNNNNN"));
  EXPECT_TRUE(monthly("prg", "03").empty());
  EXPECT_TRUE(monthly("mrg", "03").empty());
  areas().closeAll();
  const std::string purchase = "Magazzino, Doc. A  000001 del 20/03/" + std::to_string(kYear);
  EXPECT_EQ(bookViolations(), (std::vector<std::string>{purchase + ": totale 97,60 diverso da merce e IVA 80,00",
                                                         purchase + ": fattura senza scrittura in contabilit\xE0"}));
}

TEST_F(StockTest, ScreenFreezesBothSidesOfABalancedMonth) {
  rt.service<users::UserState>().setCode(rt, users::kSupervisorCode);
  rt.service<Variables>().setPublic("MAGA", yes(true));
  year();
  areas().closeAll();
  rt.service<forms::FormCatalog>().add(kob::testing::resourceForm("gelato"));
  backend->keys({key::kEnter, key::kEnter});
  backend->text("S");
  backend->key(key::kF10);
  call("PRG135");
  ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe\xA7*prg\xA7*mrg\xA7*mrm")}));
  EXPECT_EQ(journal::MonthFreeze::flags(rt), std::string("NNSNNNNNNNNN"));
  EXPECT_EQ(monthly("mrg", "03").back(), "R 000000 707.60 707.60");
  areas().closeAll();
  // Opened again: both sides lose the month.
  backend->keys({key::kEnter, key::kEnter});
  backend->text("N");
  backend->key(key::kF10);
  call("PRG135");
  ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe\xA7*mrg\xA7*mrm")}));
  EXPECT_TRUE(monthly("mrg", "03").empty());
  EXPECT_TRUE(monthly("mrm", "03").empty());
}

TEST_F(StockTest, IndependentReaderSeesTheValuation) {
  const std::string python = kob::testing::findPythonWith("dbfread");
  KOB_REQUIRE_OUTSIDE(!python.empty(), "python3 with dbfread not found");
  year();
  ASSERT_TRUE(build(day(1, 1), day(12, 31)).ok());
  areas().closeAll();
  int status = -1;
  const std::string out = kob::testing::runProgram(
      {python, "-c",
       "import sys, dbfread\n"
       "for r in dbfread.DBF(sys.argv[1], encoding='cp1252'):\n"
       "    print(r['CODICE'], '%.2f %.2f %.2f %.2f' % (r['QFIN'], r['MEDIO'], r['FIFO'], r['LIFO']))\n",
       file("mrt001.dbf")},
      status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_EQ(out, "ART001 5.00 66.67 75.00 50.00\nART002 4.00 40.00 40.00 40.00\n");
}

}  // namespace
}  // namespace kob::stock::test
