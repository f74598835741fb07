// The cost-centre prints: rows of one centre on analytic accounts, dated by
// the document (invoices by the supplier's document date, sales invoices by
// their own), ordered by protocol with a gap line where the numbering skips
// and none for a repeated protocol or before the first printed one; by date
// for the control print; the protocol print on PDF checked by qpdf.
#include "books/ledgers/cost_centres.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls_fixture.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"

namespace kob::ledgers::test {
namespace {

class CostCentresTest : public ControlsTest {
 protected:
  // Both prints, by protocol and the control print, need their own layout and form.
  CostCentresTest() : ControlsTest({"cdcprot", "cdcctrl"}, {"cdcprot", "cdcctrl"}) {}
  void SetUp() override {
    LedgerTest::SetUp();
    // SCONTO "T" lets an account carry cost centres, while "N" (600200) keeps none. CODFIN becomes
    // the row's expense code, as the "S01" in the supplier test shows.
    auto account = [&](const char* code, const char* name, const char* sub, const char* kind, const char* fin) {
      appendAsIs("pdc", {{"CODICE", txt(code)}, {"DENOMI", txt(name)}, {"SCONTO", txt(sub)}, {"TIPO", txt(kind)},
                         {"CODFIN", txt(fin)}});
    };
    account("600101", "SPESE PROGETTO", "T", "3", "S01");
    account("400101", "RICAVI PROGETTO", "T", "4", "R01");
    account("600200", "ALTRE SPESE", "N", "3", "");
    // Names centre 001; the protocol print shows this name in its heading.
    appendAsIs("tabe", {{"TIPO", txt("L")}, {"CODICE", txt("001")}, {"DESCR", txt("PROGETTO ALFA")}});
    party("F", "000001", "FORNITORE UNO", "01234567890");
    // The protocols run 1, 2, then 4 (3 is skipped), then 5 dated by the supplier in December,
    // then 6 twice. So January alone shows gaps before 4 and before 6.
    receipt(day(1, 2), "000001", "0001", 100);
    receipt(day(1, 3), "000002", "0002", 50);
    purchase(day(1, 10), "000001", Date::fromYmd(kYear, 1, 8), "0004");
    purchase(day(1, 12), "000002", Date::fromYmd(kYear - 1, 12, 20), "0005");  // December's, registered in January
    sale(day(1, 15), "000001", "0006");
    receipt(day(1, 20), "000003", "0006", 30);  // the same protocol again
    // Another centre and an account that keeps no centres.
    row(day(1, 21), "P ", "000004", "A", "G", "600101", 70, 0, "002", "0001");
    row(day(1, 21), "P ", "000004", "R", "G", "600200", 0, 70, "001", "0007");
  }
  // SCONTO holds the centre, CODDEL the protocol and DDOCUM the supplier's document date; the
  // class defaults to "P".
  void row(Date d, const char* type, const char* number, const char* letter, const char* kind, const char* code,
           double debit, double credit, const char* centre = "", const char* protocol = "", double vat = 0,
           Date supplier = Date(), const char* cls = "P", const char* descr = "") {
    appendAsIs("mov", {{"DATA", Value::date(d)}, {"CAUS", txt(type)},      {"CDOC", txt(cls)},
                       {"NDOC", txt(number)},    {"RIGA", txt(letter)},    {"CONTIP", txt(kind)},
                       {"CODICE", txt(code)},    {"DARE", num(debit)},     {"AVERE", num(credit)},
                       {"IVA", num(vat)},        {"SCONTO", txt(centre)},  {"CODDEL", txt(protocol)},
                       {"DDOCUM", Value::date(supplier)}, {"DESCR", txt(descr)}});
  }
  // Only the debit row carries the centre and the protocol; the balancing credit row has neither.
  void receipt(Date d, const char* number, const char* protocol, double amount) {
    row(d, "P ", number, "A", "G", "600101", amount, 0, "001", protocol, 0, Date(), "P", "SPESA VARIA");
    row(d, "P ", number, "R", "G", "100104", 0, amount);
  }
  // The centre row holds 100 with VAT 22, and the print shows 122.00, so the VAT counts in the
  // amount. The supplier's head row gives the name and description used in the row's text.
  void purchase(Date d, const char* number, Date supplier, const char* protocol) {
    row(d, "A ", number, "A", "F", "000001", 0, 122, "", "", 0, supplier, "A", "FT 55 MATERIALE");
    row(d, "A ", number, "I", "G", "600101", 100, 0, "001", protocol, 22, supplier, "A");
    row(d, "A ", number, "R", "G", "160101", 22, 0, "", "", 0, supplier, "A");
  }
  // The centre row of a sale is a credit of 200 with VAT 44, and it prints as 244.00.
  void sale(Date d, const char* number, const char* protocol) {
    row(d, "V ", number, "A", "C", "000001", 244, 0, "", "", 0, Date(), "V");
    row(d, "V ", number, "J", "G", "400101", 0, 200, "001", protocol, 44, Date(), "V", "VENDITA PROGETTO");
    row(d, "V ", number, "J", "G", "170101", 0, 44, "", "", 0, Date(), "V");
  }
  // Each row is rendered as an optional "*" for a gap, the protocol as an integer (so "0004" shows
  // as 4), the date, the trimmed nature and the amount. Passing no protocol range asks for the
  // control print by date.
  std::vector<std::string> rows(Date from, Date to, std::optional<std::pair<int, int>> protocols) {
    CostCentreRequest r;
    r.centre = "001";
    r.from = from;
    r.to = to;
    r.protocols = protocols;
    std::vector<std::string> out;
    for (const CostCentreRow& c : costCentreRows(rt, r))
      out.push_back(std::string(c.gapBefore ? "*" : "") + std::to_string(c.protocol) + " " +
                    c.date.format("dd/mm/yyyy") + " " + trimmed(c.nature) + " " + c.amount.plain());
    return out;
  }
};

const std::pair<int, int> kAll{1, 9999};

// The December purchase (protocol 5) falls outside January, so both 4 and the first 6 carry a gap
// mark, while the repeated 6 does not.
TEST_F(CostCentresTest, ByProtocolWithGapsInJanuary) {
  EXPECT_EQ(rows(day(1, 1), day(1, 31), kAll),
            (std::vector<std::string>{"1 02/01/2026 RICEVUTA 100.00", "2 03/01/2026 RICEVUTA 50.00",
                                      "*4 08/01/2026 FATTURA 122.00", "*6 15/01/2026 FATTURA 244.00",
                                      "6 20/01/2026 RICEVUTA 30.00"}));
}

// With December inside the period, protocol 5 is present, so 6 is no longer marked. The rows stay
// in protocol order whatever their dates.
TEST_F(CostCentresTest, TheDecemberInvoiceBelongsToDecember) {
  EXPECT_EQ(rows(Date::fromYmd(kYear - 1, 12, 1), day(1, 31), kAll),
            (std::vector<std::string>{"1 02/01/2026 RICEVUTA 100.00", "2 03/01/2026 RICEVUTA 50.00",
                                      "*4 08/01/2026 FATTURA 122.00", "5 20/12/2025 FATTURA 122.00",
                                      "6 15/01/2026 FATTURA 244.00", "6 20/01/2026 RICEVUTA 30.00"}));
}

// Protocol 3 is missing from the range 3 to 4, yet 4 is the first printed row and so gets no mark.
TEST_F(CostCentresTest, ARangeStartingBeforeTheFirstRowHasNoGapAtTheStart) {
  EXPECT_EQ(rows(day(1, 1), day(1, 31), std::make_pair(3, 4)), (std::vector<std::string>{"4 08/01/2026 FATTURA 122.00"}));
}

// In date order the December invoice comes first, and no row carries a gap mark.
TEST_F(CostCentresTest, ControlPrintByDate) {
  EXPECT_EQ(rows(Date::fromYmd(kYear - 1, 12, 1), day(1, 31), std::nullopt),
            (std::vector<std::string>{"5 20/12/2025 FATTURA 122.00", "1 02/01/2026 RICEVUTA 100.00",
                                      "2 03/01/2026 RICEVUTA 50.00", "4 08/01/2026 FATTURA 122.00",
                                      "6 15/01/2026 FATTURA 244.00", "6 20/01/2026 RICEVUTA 30.00"}));
}

TEST_F(CostCentresTest, PurchaseRowsNameTheSupplier) {
  // A one-day period on 8 January selects the purchase registered on the 10th, because that
  // purchase is dated by the supplier's document.
  CostCentreRequest r{"001", day(1, 8), day(1, 8), kAll};
  const std::vector<CostCentreRow> got = costCentreRows(rt, r);
  ASSERT_EQ(got.size(), 1u);
  // The description is the account name, then the head row's description, then the supplier's name
  // in brackets.
  EXPECT_EQ(trimmed(got[0].description), "SPESE PROGETTO FT 55 MATERIALE (FORNITORE UNO)");
  EXPECT_EQ(trimmed(got[0].expenseCode), "S01");
}

// The test is skipped when qpdf cannot be found.
TEST_F(CostCentresTest, ProtocolPrintOnPdfFromTheMenuEntry) {
  const std::string qpdf = kob::testing::findInPath("qpdf");
  KOB_REQUIRE_OUTSIDE(!qpdf.empty(), "qpdf mancante");
  areas().closeAll();
  // First run: centre 001, F10, then Enter on the first device entry, which is PDF. The form comes
  // back; centre 003 has no rows, so the second F10 only shows a message, Enter dismisses it, and
  // Esc leaves.
  backend->text("001");
  backend->key(key::kF10);
  backend->key(key::kEnter);  // PDF
  backend->pause(1000);
  backend->text("003");       // the form again: a centre without rows
  backend->key(key::kF10);
  backend->key(key::kEnter);  // "Non trovati documenti per le selezioni operate"
  backend->pause(1000);
  backend->key(key::kEsc);
  call("CA_CDCPROT");
  // Only the first run produced a file.
  ASSERT_EQ(opened.size(), 1u);
  int status = -1;
  const std::string out = kob::testing::runProgram({qpdf, "--check", opened[0]}, status);
  EXPECT_EQ(status, 0) << out;
  // The text is read only when pdftotext is available; qpdf's check is the only one required.
  if (const std::string pdftotext = kob::testing::findInPath("pdftotext"); !pdftotext.empty()) {
    const std::string text = kob::testing::runProgram({pdftotext, "-layout", opened[0], "-"}, status);
    EXPECT_NE(text.find("REGISTRO GENERALE SPESE - PROGETTO PROGETTO ALFA"),
              std::string::npos) << text;
    EXPECT_NE(text.find("dal prot. 0001 al prot. 9999"), std::string::npos) << text;
    // This is the gap line printed ahead of a protocol that skips numbers.
    EXPECT_NE(text.find("*-----------------------------------*"), std::string::npos) << text;
    EXPECT_NE(text.find("Totali :"), std::string::npos) << text;
  }
  EXPECT_TRUE(sawText("Non trovati documenti per le selezioni operate"));
}

}  // namespace
}  // namespace kob::ledgers::test
