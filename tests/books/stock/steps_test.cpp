// The steps of the stock situation called by name give what the situation
// gives: PROGSEQM over each month, AGGRIEPCFM and AGGRIEPMG on every party
// and article record, RIMFINALI over the article totals.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/console/keys.h"
#include "stock_fixture.h"

namespace kob::stock::test {
namespace {

class StepsTest : public StockTest {
 protected:
  // The records of `mrs` with a key: "kind code sub | adare qadare aavere dare avere qdare qavere".
  std::vector<std::string> situation() {
    std::vector<std::string> out;
    dbf::WorkArea& t = area("mrs");
    t.setOrder(1);
    auto n = [&](const char* f) { return money(t.number(f)); };
    for (t.goTop(); !t.eof(); t.skip(1))
      if (!trimmed(t.text("CONTIP")).empty())
        out.push_back(t.text("CONTIP") + " " + t.text("CODICE") + " " + t.text("SCONTO") + " | " + n("ADARE") + " " +
                      n("QADARE") + " " + n("AAVERE") + " " + n("DARE") + " " + n("AVERE") + " " + n("QDARE") + " " +
                      n("QAVERE"));
    return out;
  }
  void zap(const char* alias) { ASSERT_TRUE(area(alias).zap()); }
};

TEST_F(StepsTest, NamedStepsGiveTheSituation) {
  year();
  ASSERT_TRUE(build(day(1, 1), day(12, 31)).ok());
  const std::vector<std::string> whole = situation();
  zap("mrs");
  zap("mrd");
  for (int m = 1; m <= 12; ++m) ASSERT_TRUE(ok("PROGSEQM", {Value::date(day(m, 1))})) << m;
  dbf::WorkArea& mrs = area("mrs");
  std::vector<uint32_t> records;
  for (mrs.goTop(); !mrs.eof(); mrs.skip(1)) records.push_back(mrs.recno());
  for (uint32_t r : records) {
    ASSERT_TRUE(mrs.goTo(r));
    const std::string kind = mrs.text("CONTIP");
    EXPECT_TRUE(ok(kind == "M" ? "AGGRIEPMG" : "AGGRIEPCFM")) << kind;
  }
  EXPECT_EQ(situation(), whole);
}

TEST_F(StepsTest, PartyStepLeavesArticlesAlone) {
  year();
  ASSERT_TRUE(build(day(1, 1), day(12, 31)).ok());
  const std::vector<std::string> whole = situation();
  dbf::WorkArea& mrs = area("mrs");
  mrs.setOrder(1);
  ASSERT_TRUE(mrs.seek(txt("MART001"), false, false) && mrs.found());
  EXPECT_TRUE(ok("AGGRIEPCFM"));
  EXPECT_EQ(situation(), whole);
}

TEST_F(StepsTest, ValuationByNameEqualsTheSituations) {
  year();
  ASSERT_TRUE(build(day(1, 1), day(12, 31)).ok());
  const std::vector<std::string> valued = valuation();
  dbf::WorkArea& mrt = area("mrt");
  for (mrt.goTop(); !mrt.eof(); mrt.skip(1))
    for (const char* f : {"QFIN", "MEDIO", "FIFO", "LIFO"}) mrt.put(mrt.fieldPos(f) - 1, num(0));
  ASSERT_TRUE(mrt.commit());
  backend->keys({key::kRight, key::kEnter});  // no print
  EXPECT_TRUE(ok("RIMFINALI"));
  EXPECT_TRUE(sawText("Stampo la valutazione delle rimanenze?"));
  EXPECT_EQ(valuation(), valued);
}

TEST_F(StepsTest, PeriodStepSaysWhenItsRowsDoNotBalance) {
  purchase(day(2, 10), "000001", "ART001", 20, 300, false);
  zap("mrs");
  zap("mrd");
  EXPECT_FALSE(ok("PROGSEQM", {Value::date(day(2, 1)), Value::date(day(2, 28))}));
  EXPECT_FALSE(situation().empty());
}

}  // namespace
}  // namespace kob::stock::test
