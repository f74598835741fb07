// The balance check: documents whose debit and credit differ, in the middle
// of the period and at its end; memo rows that never unbalance; the daily
// totals of one account with the progressive balance; the check printed
// from its menu entry.
#include "books/ledgers/balance_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls_fixture.h"

namespace kob::ledgers::test {
namespace {

class BalanceCheckTest : public ControlsTest {
 protected:
  // Every test of this fixture loads the balance report's layout "quadra" and its form "quadrpn"
  // from the resources.
  BalanceCheckTest() : ControlsTest({"quadra"}, {"quadrpn"}) {}
  void SetUp() override {
    // LedgerTest's setup runs first, so the rows below go into its tables; the documents fall on
    // three days of January.
    LedgerTest::SetUp();
    row(day(1, 3), "P ", "P", "A", "G", "100104", 100, 0);
    row(day(1, 3), "P ", "P", "R", "G", "160201", 0, 100);
    // Unbalanced by 10.00; its withholding and opening memo rows do not count.
    row(day(1, 3), "Q ", "P", "A", "G", "100104", 50, 0);
    // Document Q's B and L rows stay out of its figures: the check expects debit 50,00 and credit
    // 40,00 for Q, a difference of 10,00.
    row(day(1, 3), "Q ", "P", "B", "F", "000001", 99, 0);
    row(day(1, 3), "Q ", "P", "L", "C", "000001", 0, 77);
    row(day(1, 3), "Q ", "P", "R", "G", "160201", 0, 40);
    row(day(1, 5), "P ", "P", "A", "G", "100104", 30, 0);
    row(day(1, 5), "P ", "P", "R", "G", "160201", 0, 30);
    // The last document of the period, unbalanced.
    row(day(1, 7), "S ", "P", "A", "G", "100104", 10, 0);
  }
  // Asks for the whole year; an empty kind and code select every account. Each line is squeezed,
  // which collapses runs of spaces, so the expectations carry single spaces.
  std::vector<std::string> lines(const std::string& kind = "", const std::string& code = "") {
    BalanceCheckRequest r;
    r.from = day(1, 1);
    r.to = day(12, 31);
    r.kind = kind;
    r.code = code;
    std::vector<std::string> out;
    // An absent result leaves the vector empty, so here "nothing found" and "no lines" look the
    // same.
    if (auto l = balanceCheckLines(rt, r))
      for (const std::string& s : *l) out.push_back(squeeze(s));
    return out;
  }
};

// A row of stars closes each error block before its day's total, and the dashes stand above the
// totals line.
const std::string kStars(80, '*'), kDashes(80, '-');

// On day 3, P gives 100/100 and Q gives 50/40, so 150,00 140,00 with a difference of 10,00. Day 5
// balances and prints no difference. S adds 10,00 on the debit side only, so the totals are 190,00
// against 170,00, a difference of 20,00.
TEST_F(BalanceCheckTest, UnbalancedDocumentsInTheMiddleAndAtTheEnd) {
  EXPECT_EQ(lines(), (std::vector<std::string>{"** ERRORE ** nel documento Q 000001 del 03/01/2026",
                                                "50,00 40,00 10,00",
                                                kStars,
                                                "03/01/2026 150,00 140,00 10,00",
                                                "05/01/2026 30,00 30,00",
                                                "** ERRORE ** nel documento S 000001 del 07/01/2026",
                                                "10,00 10,00",
                                                kStars,
                                                "07/01/2026 10,00 10,00",
                                                kDashes,
                                                "TOTALI : 190,00 170,00 20,00"}));
}

// Only the rows of account G 100104 count: 100 plus 50 on day 3 give 150,00, then 30 raises the
// progressive to 180,00 and 10 raises it to 190,00.
TEST_F(BalanceCheckTest, OneAccountCarriesTheProgressiveBalance) {
  EXPECT_EQ(lines("G", "100104"), (std::vector<std::string>{"03/01/2026 150,00 150,00", "05/01/2026 30,00 180,00",
                                                            "07/01/2026 10,00 190,00", kDashes,
                                                            "TOTALI : 190,00 190,00"}));
}

// An account with no rows gives no lines, while a period with no document at all makes
// balanceCheckLines itself return nothing.
TEST_F(BalanceCheckTest, NothingInRange) {
  EXPECT_TRUE(lines("G", "999999").empty());
  BalanceCheckRequest r;
  r.from = day(2, 1);
  r.to = day(2, 28);
  EXPECT_FALSE(balanceCheckLines(rt, r));
}

// RIGAQUAD appends a formatted line to the private array AREPORT, which must be declared before
// the call. With three arguments the last column is debit minus credit (12,50 - 2,50 = 10,00).
// With a fourth argument that figure is printed instead, and a zero amount is left blank.
TEST_F(BalanceCheckTest, RigaQuadAppendsToTheReport) {
  PrivateScope scope(rt);
  Value& report = scope.declare("AREPORT", Value::array(std::vector<Value>{}));
  call("RIGAQUAD", {txt("X"), num(12.5), num(2.5)});
  call("RIGAQUAD", {txt("Y"), num(1), num(0), num(-7)});
  ASSERT_EQ(report.asArray()->items.size(), 2u);
  EXPECT_EQ(squeeze(report.asArray()->items[0].textCopy()), "X 12,50 2,50 10,00");
  EXPECT_EQ(squeeze(report.asArray()->items[1].textCopy()), "Y 1,00 -7,00");
}

// The keys are queued before the program runs: F10 accepts the form's defaults, the device menu
// picks the text file, and Esc leaves the form when it is shown again after the print.
TEST_F(BalanceCheckTest, PrintedFromTheMenuEntry) {
  areas().closeAll();
  backend->key(key::kF10);  // the whole year, every account
  chooseTextFile();
  backend->pause(1000);     // the print polls for Esc without waiting
  backend->key(key::kEsc);  // the form again: leave
  call("PRG134");
  const std::string text = shown();
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.find("CONTROLLO SALDI E QUADRATURA CONTABILE"), std::string::npos) << text;
  EXPECT_NE(text.find("Periodo: dal 01/01/2026 al 31/12/2026"), std::string::npos) << text;
  // Before squeezing, the padded type "Q " leaves two spaces ahead of the number.
  EXPECT_NE(text.find("** ERRORE ** nel documento Q  000001 del 03/01/2026"), std::string::npos) << text;
  EXPECT_EQ(squeeze(lineWith(text, "TOTALI")), "TOTALI : 190,00 170,00 20,00") << text;
  // The program must close every work area it opened.
  EXPECT_TRUE(areas().openAreas().empty());
}

}  // namespace
}  // namespace kob::ledgers::test
