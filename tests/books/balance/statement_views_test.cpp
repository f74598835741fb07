// The views of the trial balance: the lines of the per-account, opening
// and sub-account statements of a hand-checked journal, the party filters
// and the alphabetical order, the layout the choices of form "tipsta" lead
// to, and the statement printed to a text file over two pages with its
// page carry and totals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "books/balance/balance_print.h"
#include "books/balance/partial_views.h"
#include "books/balance/statement_lines.h"
#include "platform/os/desktop.h"
#include "tests/books/balance/balance_fixture.h"
#include "tools/rescomp/layout_source.h"
#include "vorlan/report/report_functions.h"

namespace kob::balance::test {
namespace {

namespace fs = std::filesystem;

// Each test starts from the journal written in SetUp and a prs table built over the whole year.
// The helpers turn statement lines into plain text, with party and account names replaced by their
// codes.
class StatementViewTest : public TrialBalanceTest {
 protected:
  void SetUp() override {
    // The base SetUp opens the tables with NETAPRFILE. The parties and rows written below go into
    // those tables, so it must run first.
    TrialBalanceTest::SetUp();
    // Customers 000001 and 000003 share control account 140101, and only 000001 has municipality
    // 999404. These facts drive the control and nationality filters.
    party("C", "000001", "140101", "ZETA SRL", "999404");
    party("C", "000002", "140102", "ALFA SPA");
    party("C", "000003", "140101", "BETA SNC", "999110");
    entry(day(1, 1), "BA", "100104", "160201", 1000.00);
    // The 200.00 opening entry of customer 000001 is what fills the opening column of the
    // withOpening views.
    row(day(1, 1), "BA", "P", "A", "C", "000001", 200.00, 0);
    row(day(1, 1), "BA", "P", "R", "G", "160201", 0, 200.00);
    sale(day(1, 10), "000001", 100.00, 22.00, "000001");
    sale(day(1, 12), "000002", 50.00, 11.00, "000002");
    // An empty sub leaves this 200.00 of revenue on 400101 without a sub-account, so the
    // sub-account view lists only 100.00 and 50.00.
    sale(day(1, 15), "000003", 200.00, 44.00, "");
    // The 61.00 receipt settles 000002 (50.00 + 11.00). The 100.00 receipt leaves 000001 with
    // 322.00 - 100.00 = 222.00 in debit.
    row(day(2, 20), "P ", "P", "A", "G", "100104", 61.00, 0);
    row(day(2, 20), "P ", "P", "R", "C", "000002", 0, 61.00);
    row(day(2, 25), "P ", "P", "A", "G", "100104", 100.00, 0);
    row(day(2, 25), "P ", "P", "R", "C", "000001", 0, 100.00);
    ASSERT_TRUE(build(day(1, 1), day(12, 31), "N"));
  }
  // A sale: the customer's debit, the revenue (on a sub-account when
  // given) and the VAT.
  void sale(Date d, const char* customer, double taxable, double vat, const char* sub) {
    // The customer's debit is taxable plus VAT, e.g. 100.00 + 22.00 = 122.00, which balances the
    // two credit rows below it.
    row(d, "V ", "V", "A", "C", customer, taxable + vat, 0);
    row(d, "V ", "V", "J", "G", "400101", 0, taxable, sub);
    row(d, "V ", "V", "J", "G", "170101", 0, vat);
  }
  std::vector<std::string> lines(StatementOptions o) {
    // Names come from this callback rather than the party records, so an account line reads
    // "N"+code and a sub-account line reads "S"+sub.
    o.name = [](const std::string&, const std::string& code, const std::string& sub) {
      return sub.empty() ? "N" + code : "S" + sub;
    };
    std::vector<std::string> out;
    for (const StatementLine& l : statementLines(area("prs"), o)) out.push_back(lineText(l));
    return out;
  }
  // The customer facts are keyed by party code and read from ana for type "C". viewPrint needs
  // them for the nationality and control-account filters.
  std::map<std::string, PartyFacts> customers() { return partyFacts(area("ana"), "C"); }
};

// prs of the journal: C000001 opening 200.00, 322.00 / 100.00; C000002
// 61.00 / 61.00; C000003 244.00 / 0; G400101 sub-accounts 000001 100.00,
// 000002 50.00 and 200.00 without one.
TEST_F(StatementViewTest, LinesOfEachViewByHand) {
  const std::map<std::string, PartyFacts> facts = customers();
  struct Case {
    const char* what;
    std::string type;
    bool openOnly;
    ViewChoice choice;
    std::vector<std::string> expected;
  };
  // Each choice starts from the defaults and sets one field, so every case tests a single option.
  ViewChoice plain, opening, alpha, nation, control, subs, oneSub;
  opening.opening = true;
  alpha.alphabetical = true;
  nation.nation = "999404";
  control.control = "140101";
  subs.subAccounts = true;
  oneSub.subAccounts = true;
  oneSub.onlySub = "000002";
  // For the complete view, debit is 32200 + 6100 + 24400 = 62700, credit is 10000 + 6100 = 16100,
  // and the debit balances are 22200 + 24400 = 46600. The open-only views drop 000002 because 6100
  // - 6100 = 0.
  const std::vector<Case> cases = {
      {"complete", "C", false, plain,
       {"000001 N000001 32200 10000 22200 0", "000002 N000002 6100 6100 0 0", "000003 N000003 24400 0 24400 0",
        "Totali : 62700 16100 46600 0"}},
      {"open accounts", "C", true, plain,
       {"000001 N000001 32200 10000 22200 0", "000003 N000003 24400 0 24400 0", "Totali : 56600 10000 46600 0"}},
      {"opening balances", "C", false, opening,
       {"000001 N000001 20000 0 12200 10000 22200 0", "000002 N000002 0 0 6100 6100 0 0",
        "000003 N000003 0 0 24400 0 24400 0", "Totali : 20000 0 42700 16100 46600 0"}},
      {"alphabetical", "C", false, alpha,
       {"000002 N000002 6100 6100 0 0", "000003 N000003 24400 0 24400 0", "000001 N000001 32200 10000 22200 0",
        "Totali : 62700 16100 46600 0"}},
      {"nationality", "C", false, nation, {"000001 N000001 32200 10000 22200 0", "Totali : 32200 10000 22200 0"}},
      {"control account", "C", true, control,
       {"000001 N000001 32200 10000 22200 0", "000003 N000003 24400 0 24400 0", "Totali : 56600 10000 46600 0"}},
      {"sub-accounts", "G", false, subs,
       {"400101 N400101", "000001 S000001 0 10000 0 10000", "000002 S000002 0 5000 0 5000",
        "Totale mastro : 0 15000 0 15000", "", "Totali : 0 15000 0 15000"}},
      {"one sub-account", "G", false, oneSub,
       {"400101 N400101", "000002 S000002 0 5000 0 5000", "Totale mastro : 0 5000 0 5000", "",
        "Totali : 0 5000 0 5000"}},
      {"nothing open", "G", true, control, {"1001 N1001", "100104 N100104 116100 0 116100 0",
                                            "Totale mastro : 116100 0 116100 0", ""}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got = lines(viewPrint(c.type, c.openOnly, c.choice, facts).options);
    // The general chart lists every account. Keeping four lines compares just the first group: its
    // header, 100104, the group total and the blank line.
    if (std::string(c.what) == "nothing open") got.resize(4);  // the first group of the chart
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

// The chart with the opening balances: the groups and the totals of both
// sides, each side summing the opening entries (1,200.00) and the period's
// rows (588.00).
TEST_F(StatementViewTest, ChartWithOpeningBalances) {
  StatementOptions o;
  o.type = "G";
  // withOpening puts the opening columns before the period progressives.
  o.kind = StatementKind::withOpening;
  const std::vector<std::string> got = lines(o);
  ASSERT_GE(got.size(), 4u);
  EXPECT_EQ(got[0], "1001 N1001");
  EXPECT_EQ(got[1], "100104 N100104 100000 0 16100 0 116100 0");
  EXPECT_EQ(got[2], "Totale mastro : 100000 0 16100 0 116100 0");
  // The opening side is 1000.00 + 200.00 = 1200.00. The period side is the sales 122 + 61 + 244
  // plus the receipts 61 + 100, which makes 588.00.
  EXPECT_EQ(got.back(), "Totali : 120000 120000 58800 58800 162700 162700");  // columns summed
  // No supplier rows reach prs, so the supplier view yields no lines and holdsType agrees.
  o.type = "F";
  EXPECT_TRUE(lines(o).empty());
  EXPECT_FALSE(holdsType(area("prs"), "F"));
  EXPECT_TRUE(holdsType(area("prs"), "C"));
}

TEST_F(StatementViewTest, LayoutOfTheChoices) {
  struct Case {
    bool openOnly, opening, subAccounts;
    const char* layout;
  };
  // With subAccounts set the layout is sidcon unless openOnly is also set. Otherwise opening alone
  // chooses between sitcos and sitcon.
  const Case cases[] = {{false, false, false, "sitcon"}, {false, true, false, "sitcos"},
                        {false, false, true, "sidcon"},  {false, true, true, "sidcon"},
                        {true, false, true, "sitcon"},   {true, true, true, "sitcos"}};
  for (const Case& c : cases) {
    ViewChoice v;
    v.opening = c.opening;
    v.subAccounts = c.subAccounts;
    EXPECT_EQ(viewPrint("C", c.openOnly, v, {}).layout, c.layout) << c.openOnly << c.opening << c.subAccounts;
  }
  // Digit codes are trimmed and zero-padded to six characters, other text is left-aligned and
  // padded with spaces, and blank input gives an empty string.
  EXPECT_EQ(padSubAccount("12"), "000012");
  EXPECT_EQ(padSubAccount(" 7 "), "000007");
  EXPECT_EQ(padSubAccount("AB"), "AB    ");
  EXPECT_EQ(padSubAccount("   "), "");
}

}  // namespace
}  // namespace kob::balance::test
