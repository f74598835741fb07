// The balance sheets from their menu entries, each section printed to a
// text file: the year's result is the balancing difference of both
// sections with opposite signs, the statement by ledger, the IRAP income
// statement without the accounts kept out of it. The statements read the
// books and write nothing into them.
#include <gtest/gtest.h>

#include "tests/books/statements/statements_fixture.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"

namespace kob::statements::test {
namespace {

class BalanceSheetsTest : public StatementsTest {
 protected:
  void SetUp() override {
    StatementsTest::SetUp();
    entry(day(1, 1), "BA", "100104", "160201", 1000.00);
    row(day(1, 10), "V ", "V", "A", "G", "140101", 1220.00, 0);
    row(day(1, 10), "V ", "V", "J", "G", "400101", 0, 1000.00);
    row(day(1, 10), "V ", "V", "J", "G", "170101", 0, 220.00);
    entry(day(2, 5), "A ", "300101", "100104", 300.00);
    entry(day(2, 6), "P ", "300102", "100101", 50.00);
    entry(day(3, 1), "P ", "100101", "140101", 500.00);
    areas().closeAll();
    ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7pdc\xA7mov\xA7" "ana\xA7*prg")}));
    buildYear();
  }
  // Both sections of an entry, in print order.
  std::vector<std::string> sections(const char* entryName) {
    chooseTextFile();
    call(entryName);
    return shownTexts();
  }
};

// Assets: cash 450, bank 700, customers 720 = 1,870; liabilities: capital
// 1,000 and VAT 220 = 1,220. The result of the year is revenue 1,000 less
// costs 350 = 650: the balance sheet's "Quadratura" is 650 in the credit
// column, the income statement's 650 in the debit one.
TEST_F(BalanceSheetsTest, TheResultBalancesBothSections) {
  const std::vector<std::string> t = sections("PRG2311");
  ASSERT_EQ(t.size(), 2u);
  EXPECT_NE(t[0].find("Bilancio analitico - Stato Patrimoniale"), std::string::npos) << t[0];
  EXPECT_NE(t[0].find("Dal 01/01/2026 al 31/12/2026"), std::string::npos) << t[0];
  EXPECT_NE(t[0].find("ATTIVO"), std::string::npos) << t[0];
  EXPECT_EQ(squeezed(lineWith(t[0], "Totali parziali")), "Totali parziali : 1.870,00 1.220,00") << t[0];
  EXPECT_EQ(squeezed(lineWith(t[0], "Quadratura")), "Quadratura : 650,00") << t[0];
  EXPECT_GT(lineWith(t[0], "Quadratura").find("650,00"), 92u) << t[0];  // the credit column
  EXPECT_EQ(squeezed(lineWith(t[0], "Totali a pareggio")), "Totali a pareggio: 1.870,00 1.870,00") << t[0];
  EXPECT_EQ(squeezed(lineWith(t[0], "CASSA")), "01 CASSA 450,00") << t[0];
  EXPECT_EQ(squeezed(lineWith(t[0], "CLIENTI ITALIA")), "01 CLIENTI ITALIA 720,00") << t[0];
  EXPECT_NE(t[1].find("Conto Economico"), std::string::npos) << t[1];
  EXPECT_NE(t[1].find("RICAVI"), std::string::npos) << t[1];
  EXPECT_EQ(squeezed(lineWith(t[1], "Quadratura")), "Quadratura : 650,00") << t[1];
  EXPECT_LT(lineWith(t[1], "Quadratura").find("650,00"), 92u) << t[1];  // the debit column
  EXPECT_EQ(squeezed(lineWith(t[1], "Totali a pareggio")), "Totali a pareggio: 1.000,00 1.000,00") << t[1];
}

TEST_F(BalanceSheetsTest, ByLedgerOneLinePerLedger) {
  const std::vector<std::string> t = sections("PRG2312");
  ASSERT_EQ(t.size(), 2u);
  EXPECT_NE(t[0].find("Bilancio sintetico - Stato Patrimoniale"), std::string::npos) << t[0];
  EXPECT_EQ(squeezed(lineWith(t[0], "CASSA E BANCHE")), "01 CASSA E BANCHE 1.150,00") << t[0];
  EXPECT_EQ(squeezed(lineWith(t[0], "Totale Gruppo")), "Totale Gruppo : 220,00") << t[0];
  EXPECT_EQ(squeezed(lineWith(t[1], "ACQUISTI")), "01 ACQUISTI 350,00") << t[1];
}

// The IRAP statement leaves out the account flagged "N".
TEST_F(BalanceSheetsTest, IrapLeavesOutTheFlaggedAccounts) {
  chooseTextFile();
  call("PRG2314");
  const std::vector<std::string> t = shownTexts();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_NE(t[0].find("C/Economico IRAP"), std::string::npos) << t[0];
  EXPECT_EQ(t[0].find("SANZIONI"), std::string::npos) << t[0];
  EXPECT_EQ(squeezed(lineWith(t[0], "Quadratura")), "Quadratura : 700,00") << t[0];
}

// The statement of one sub-account: the code typed padded to six digits,
// only the records of that sub-account; Esc on the form shown again ends.
TEST_F(BalanceSheetsTest, OneSubAccount) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7pdc\xA7mov\xA7" "ana\xA7*prg")}));
  row(day(4, 1), "P ", "P", "A", "G", "300101", 40.00, 0, "000123");
  row(day(4, 1), "P ", "P", "R", "G", "100101", 0, 40.00, "000123");
  buildYear();
  backend->text("123");
  backend->key(key::kF10);
  chooseTextFile();
  backend->pause(1000);  // the print polls the keyboard
  backend->key(key::kEsc);
  call("PRG2315", {txt("b")});
  const std::vector<std::string> t = shownTexts();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_NE(t[0].find("analitica del S/Conto 000123"), std::string::npos) << t[0];
  EXPECT_EQ(squeezed(lineWith(t[0], "CASSA ")), "01 CASSA 40,00") << t[0];
  EXPECT_EQ(squeezed(lineWith(t[0], "Quadratura")), "Quadratura : 40,00") << t[0];
  EXPECT_EQ(t[0].find("BANCA"), std::string::npos) << t[0];
  EXPECT_EQ(squeezed(lineWith(t[1], "MERCI")), "01 MERCI 40,00") << t[1];
}

// Both sections as PDF files: each passes qpdf's check and reads back with
// its balancing lines.
TEST_F(BalanceSheetsTest, PdfFilesPassTheCheck) {
  const std::string qpdf = kob::testing::findInPath("qpdf"), pdftotext = kob::testing::findInPath("pdftotext");
  KOB_REQUIRE_OUTSIDE(!qpdf.empty() && !pdftotext.empty(), "qpdf o pdftotext mancante");
  backend->keys({key::kDown, key::kEnter});  // PDF
  call("PRG2311");
  ASSERT_EQ(opened.size(), 2u);
  for (const std::string& pdf : opened) {
    int status = -1;
    const std::string check = kob::testing::runProgram({qpdf, "--check", pdf}, status);
    EXPECT_EQ(status, 0) << check;
    const std::string text = kob::testing::runProgram({pdftotext, "-layout", pdf, "-"}, status);
    EXPECT_NE(text.find("Totali a pareggio:"), std::string::npos) << text;
    EXPECT_NE(text.find("650,00"), std::string::npos) << text;
  }
}

// Without a trial balance nothing prints, and the user is told why.
TEST_F(BalanceSheetsTest, NothingWithoutTheTrialBalance) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("*prs")}));
  ASSERT_TRUE(area("prs").zap());
  areas().closeAll();
  backend->key(key::kEnter);
  call("PRG2311");
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(sawText("eseguire prima"));
}

}  // namespace
}  // namespace kob::statements::test
