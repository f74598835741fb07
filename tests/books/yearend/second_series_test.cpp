// The second series of entries (types holding "W") when the launcher
// started the program: the closing writes "WC" 000001 with the "BC"
// documents, refuses a year closed in that series already, and the opening
// reverses it into "WA" 999999.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/books/yearend/yearend_fixture.h"

namespace kob::yearend::test {
namespace {

class SecondSeriesTest : public YearEndTest {
 protected:
  // A cash collection of 300.00 from customer 000001 in the second series.
  void secondSeries() {
    openAll();
    row(at(7, 1), "W ", "P", "000001", "A", "G", "160201", 300, 0);
    row(at(7, 1), "W ", "P", "000001", "R", "C", "000001", 0, 300);
    areas().closeAll();
  }
  common::Outcome closeBoth() {
    return Closing(rt, true).run([this](const std::string& box, bool) {
      shownBox = box;
      return goOnAtTotals;
    });
  }
  void closedBoth() {
    fixtureYear();
    secondSeries();
    ASSERT_TRUE(adjustResult().ok());
    freezeAll();
    common::Outcome out = closeBoth();
    ASSERT_TRUE(out.ok()) << out.message;
  }
};

TEST_F(SecondSeriesTest, ClosingWritesTheSecondSeriesBesideTheClosing) {
  closedBoth();
  EXPECT_EQ(document("WC", "000001", at(12, 31)),
            (std::vector<std::string>{"A G 910102 0.00 0.00", "R C 000001 300.00 0.00", "R G 160201 0.00 300.00"}));
  EXPECT_FALSE(document("BC", "000050", at(12, 31)).empty());
  // The second series nets to zero per account over its own rows.
  const std::map<std::string, int64_t> w = accountSums(data(2025), {"W ", "WC"});
  for (const auto& [account, sum] : w) EXPECT_EQ(sum, 0) << account;
  expectClean(2025);
}

TEST_F(SecondSeriesTest, ClosingRefusedWhenTheSecondSeriesIsClosedAlready) {
  fixtureYear();
  secondSeries();
  ASSERT_TRUE(adjustResult().ok());
  freezeAll();
  openAll();
  ASSERT_TRUE(Closing(rt, true).closeSecondSeries("910102").ok());
  areas().closeAll();
  const std::string before = fileBytes(folder(2025) + "/mov001.dbf");
  common::Outcome out = closeBoth();
  EXPECT_FALSE(out.ok());
  EXPECT_NE(out.message.find("Chiusura contabile gi\xE0 effettuata"), std::string::npos) << out.message;
  EXPECT_EQ(fileBytes(folder(2025) + "/mov001.dbf"), before);
  // Without the launcher the second series is not looked at.
  EXPECT_TRUE(close().ok());
}

TEST_F(SecondSeriesTest, DeletingTheClosingFromTheLauncherRemovesTheSecondSeriesToo) {
  closedBoth();
  openAll();
  ASSERT_TRUE(Closing(rt, true).removeEntries(false).ok());
  areas().closeAll();
  EXPECT_TRUE(document("WC", "000001", at(12, 31)).empty());
  EXPECT_TRUE(document("BC", "000050", at(12, 31)).empty());
  expectClean(2025);
}

TEST_F(SecondSeriesTest, OpeningReversesTheSecondSeriesIntoWa999999) {
  closedBoth();
  enter(2026);
  ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
  setCode("A", "900", "   0SN");
  areas().closeAll();
  common::Outcome out = Opening(rt, answer(true), true).run();
  ASSERT_TRUE(out.ok()) << out.message;
  EXPECT_EQ(document("WA", "999999", at(1, 1)),
            (std::vector<std::string>{"A G 910101 0.00 0.00", "R C 000001 0.00 300.00", "R G 160201 300.00 0.00"}));
  for (const std::string& line : books::BookCheck::checkOpening(data(2025), data(2026))) ADD_FAILURE() << line;
  // The checker finds a second-series opening that does not reverse its closing.
  ASSERT_TRUE(ok("NETAPRFILE", {txt("mov")}));
  row(at(1, 1), "WA", "P", "999998", "A", "G", "160201", 1, 0);
  row(at(1, 1), "WA", "P", "999998", "R", "G", "910101", 0, 1);
  areas().closeAll();
  const std::vector<std::string> found = books::BookCheck::checkOpening(data(2025), data(2026));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NE(found[0].find("Apertura W: il conto G160201"), std::string::npos) << found[0];
  // Regenerated: the same second-series document, once.
  ASSERT_TRUE(Opening(rt, answer(true), true).run().ok());
  EXPECT_EQ(document("WA", "999999", at(1, 1)).size(), 3u);
  // Without the launcher no second series is opened.
  ASSERT_TRUE(Opening(rt, answer(true), false).run().ok());
  EXPECT_TRUE(document("WA", "999999", at(1, 1)).empty());
  expectClean(2026);
  for (const std::string& line : books::BookCheck::checkOpening(data(2025), data(2026))) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace kob::yearend::test
