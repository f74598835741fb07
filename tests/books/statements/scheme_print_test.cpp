// The reclassified statement from its menu entry: the scheme evaluated
// over the trial balance, the rows that print (a value in either year, or
// always), the variation, and the reconciliation of the accounts to the
// rows with the account that no row uses.
#include "books/statements/scheme_print.h"

#include <gtest/gtest.h>

#include "tests/books/statements/statements_fixture.h"

namespace kob::statements::test {
namespace {

class SchemePrintTest : public StatementsTest {
 protected:
  // The chart has groups 11 and 15 of type 1. The trial balance has a first record with two
  // date-like numbers, then three accounts in debit. The TST scheme has a header, a row summing
  // group 11 with 90 for the previous year, a row at 0, a row marked S and one marked N.
  void SetUp() override {
    StatementsTest::SetUp();
    for (const auto& [code, name] : std::vector<std::pair<const char*, const char*>>{
             {"11    ", "IMMOBILIZZAZIONI"}, {"110101", "TERRENI"}, {"110201", "FABBRICATI"},
             {"15    ", "ALTRI CREDITI"},    {"150101", "CREDITI VARI"}})
      chartAccount(code, name, "1", "");
    areas().closeAll();
    ASSERT_TRUE(ok("NETAPRFILE", {txt("*prs\xA7*rcl")}));
    appendAsIs("prs", {{"DARE", num(20260101)}, {"AVERE", num(20261231)}});
    for (const auto& [code, debit] : std::vector<std::pair<const char*, double>>{
             {"110101", 100}, {"110201", 30}, {"150101", 7}})
      appendAsIs("prs", {{"CONTIP", txt("G")}, {"CODICE", txt(code)}, {"EDARE", num(debit)}});
    for (const auto& [row, text, formula, stampa, previous] :
         std::vector<std::tuple<const char*, const char*, const char*, const char*, double>>{
             {"00001", "SCHEMA DI PROVA", "", "", 0},
             {"00010", "IMMOBILIZZAZIONI", "11", "", 90},
             {"00020", "RIGA A ZERO", "C0", "", 0},
             {"00030", "SEMPRE STAMPATA", "", "S", 0},
             {"00040", "MAI STAMPATA", "C5", "N", 0}})
      appendAsIs("rcl", {{"TIPO", txt("TST")}, {"RIGA", txt(row)}, {"DESCR", txt(text)}, {"FORM", txt(formula)},
                         {"STAMPA", txt(stampa)}, {"VALAP1", num(previous)}});
    areas().closeAll();
  }
};

// The type and the N fill their fields and move on, and F10 confirms. The output goes to a text
// file, and Enter after the pause answers yes to the reconciliation, so two texts are shown.
TEST_F(SchemePrintTest, RowsAndTheirReconciliation) {
  backend->text("TST");  // full fields move on by themselves
  backend->text("N");
  backend->key(key::kF10);
  chooseTextFile();
  backend->pause(1000);        // the print polls the keyboard
  backend->key(key::kEnter);  // yes, the reconciliation
  call("PRG2322");
  const std::vector<std::string> t = shownTexts();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_NE(t[0].find("Bilancio Riclassificato (TST)"), std::string::npos) << t[0];
  EXPECT_NE(t[0].find("Eserc.2025"), std::string::npos) << t[0];
  // Group 11 sums 100 and 30 to 130, and the previous year's 90 gives the variation 130 - 90 = 40.
  EXPECT_EQ(squeezed(lineWith(t[0], "IMMOBILIZZAZIONI")), "00010 IMMOBILIZZAZIONI 130 90 40") << t[0];
  EXPECT_EQ(squeezed(lineWith(t[0], "SEMPRE")), "00030 SEMPRE STAMPATA") << t[0];
  // The header, the row at 0 in both years and the row marked N stay out of the print.
  for (const char* absent : {"SCHEMA DI PROVA", "RIGA A ZERO", "MAI STAMPATA"})
    EXPECT_EQ(t[0].find(absent), std::string::npos) << absent << "\n" << t[0];
  EXPECT_NE(t[1].find("Prospetto di Raccordo riclassificazione TST"), std::string::npos) << t[1];
  EXPECT_EQ(squeezed(lineWith(t[1], "TERRENI")), "110101 TERRENI 100,00") << t[1];
  EXPECT_EQ(squeezed(lineWith(t[1], "00010")), "00010 IMMOBILIZZAZIONI 130,00") << t[1];
  // No formula uses 150101, so it is listed as not linked, and the grand total of 137 adds its 7
  // to the 130 of row 00010.
  EXPECT_NE(t[1].find("CONTO NON COLLEGATO"), std::string::npos) << t[1];
  EXPECT_EQ(squeezed(lineWith(t[1], "CREDITI VARI")), "150101 CREDITI VARI 7,00") << t[1];
  EXPECT_EQ(squeezed(lineWith(t[1], "Totali Generali")), "Totali Generali prg: 137,00") << t[1];
}

// S prints even at 0, and N never prints, even with 5. A blank flag prints with 0 and 3 but not
// with 3 and -3, and a blank row number never prints.
TEST(SchemePrint, WhichRowsPrint) {
  EXPECT_TRUE(rowPrints("S", "00010", 0, 0));
  EXPECT_FALSE(rowPrints("N", "00010", 5, 0));
  EXPECT_TRUE(rowPrints(" ", "00010", 0, 3));
  EXPECT_FALSE(rowPrints(" ", "00010", 3, -3));
  EXPECT_FALSE(rowPrints(" ", "     ", 3, 0));
}

}  // namespace
}  // namespace kob::statements::test
