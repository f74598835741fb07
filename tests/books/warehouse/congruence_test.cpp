/*
 * Checks sales invoices of type "V " with checkInvoiceType, using documents stored through the
 * transform fixture. The report lists gaps and repeated numbers in the warehouse numbering. It
 * writes the journal document of an invoice that has none, and on a later check lists totals or
 * VAT that disagree. An invoice with an article lacking a sales account, or with unbalanced rows,
 * makes the report fail, and nothing is copied.
 */
#include <gtest/gtest.h>

#include "books/warehouse/invoice_congruence.h"
#include "tests/books/warehouse/transform_fixture.h"

namespace kob::warehouse::test {
namespace {

class InvoiceCongruence : public TransformTest {
 protected:
  // One invoice with a single ART001 row: quantity 1, amount 100, VAT 22.
  void invoice(const std::string& number, Date date) {
    storeDocument("V ", 'V', number, date, "001", {{"ART001", 1, 100, 22}});
  }
  // Expects the check to succeed and returns only its report lines.
  std::vector<std::string> check() {
    CongruenceReport report;
    checkInvoiceType(rt, "V ", report);
    EXPECT_TRUE(report.ok()) << report.message;
    return report.lines;
  }
};

// Numbers 1, 2 and 5: the first line names invoice 1 as missing from the journal, and the hole 3–4
// is reported as one range.
TEST_F(InvoiceCongruence, GapInNumbersIsReportedAsMissing) {
  invoice("000001", day(1, 10));
  invoice("000002", day(1, 11));
  invoice("000005", day(1, 12));
  const std::vector<std::string> lines = check();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "NON TROVATO IN ARCHIVIO MOVIMENTI CONTABILI IL DOCUMENTO V 000001");
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "NON TROVATI IN ARCHIVIO MOVIMENTI MAGAZZINO I DOCUMENTI DA V 000003 A V 000004"),
            lines.end());
}

// The second 000002, dated 12 January, is named as repeated. With 1 to 3 all present, no range is
// reported missing.
TEST_F(InvoiceCongruence, RepeatedNumberIsNamedAsSuch) {
  invoice("000001", day(1, 10));
  invoice("000002", day(1, 11));
  invoice("000002", day(1, 12));
  invoice("000003", day(1, 13));
  const std::vector<std::string> lines = check();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "NUMERO RIPETUTO IN ARCHIVIO MOVIMENTI MAGAZZINO: DOCUMENTO V 000002 DEL 12/01/2026"),
            lines.end());
  for (const std::string& l : lines) EXPECT_EQ(l.find("NON TROVATI IN ARCHIVIO MOVIMENTI MAGAZZINO"), std::string::npos) << l;
}

// The first check writes the journal: head 122 = 100 + 22, sales account 400101 for 100, and VAT
// account 360101 for 22. The second check then finds nothing.
TEST_F(InvoiceCongruence, MissingJournalDocumentIsWrittenAndThenAgrees) {
  invoice("000001", day(1, 10));
  EXPECT_EQ(check(), (std::vector<std::string>{"NON TROVATO IN ARCHIVIO MOVIMENTI CONTABILI IL DOCUMENTO V 000001"}));
  EXPECT_EQ(stored("V ", "000001", day(1, 10)),
            (std::vector<std::string>{"A C 000001 122.00 0.00", "J G 400101 0.00 100.00", "R G 360101 0.00 22.00"}));
  EXPECT_TRUE(check().empty());
  expectSoundBooks();
}

// The second row's article is the cause. The whole invoice is refused, and the books still flag it
// as an invoice without a journal entry.
TEST_F(InvoiceCongruence, ArticleWithoutSalesAccountIsNotCopiedIntoTheJournal) {
  appendAsIs("art", {{"CODICE", txt("ART003")}, {"DENOMI", txt("DADI")}, {"GRUPPO", txt("003")},
                     {"CPARTA", txt("500101")}, {"UM", txt("PZ")}});
  storeDocument("V ", 'V', "000001", day(1, 10), "001", {{"ART001", 1, 100, 22}, {"ART003", 1, 20, 4.4}});
  CongruenceReport report;
  checkInvoiceType(rt, "V ", report);
  EXPECT_FALSE(report.ok());
  EXPECT_EQ(report.message,
            "Documento V 000001: Articolo ART003 senza conto di contropartita vendite nell'anagrafica articoli.");
  EXPECT_TRUE(stored("V ", "000001", day(1, 10)).empty());
  // The books as before the check: the invoice still without its journal rows.
  EXPECT_EQ(bookViolations(), (std::vector<std::string>{"Magazzino, Doc. V  000001 del 10/01/2026: fattura senza "
                                                        "scrittura in contabilit\xE0"}));
}

TEST_F(InvoiceCongruence, UnbalancedInvoiceIsNotCopiedIntoTheJournal) {
  invoice("000001", day(1, 10));
  dbf::WorkArea& m = area("mag");
  m.setOrder(1);
  // Order 1 is keyed by date, type, number and row letter; "A" is the head row.
  ASSERT_TRUE(m.seek(txt(day(1, 10).dtos() + "V 000001A"), false, false));
  ASSERT_TRUE(m.lockRecord(m.recno(), true));
  m.put("DARE", num(120));
  m.commit();
  m.unlock(0);
  CongruenceReport report;
  checkInvoiceType(rt, "V ", report);
  EXPECT_FALSE(report.ok());
  // The head's debit is raised to 120 against 122 in the rows, so the difference shown is 120 −
  // 122 = −2,00.
  EXPECT_EQ(report.message,
            "Documento V 000001 del 10/01/2026 non registrato: dare 120,00 e avere 122,00 differiscono di -2,00.");
  EXPECT_TRUE(stored("V ", "000001", day(1, 10)).empty());
}

// The first check writes the journal. Lowering its VAT row from 22 to 21 leaves exactly one line,
// showing both values.
TEST_F(InvoiceCongruence, DifferentTotalAndVatAreListed) {
  invoice("000001", day(1, 10));
  check();
  dbf::WorkArea& m = area("mov");
  m.setOrder(1);
  ASSERT_TRUE(m.seek(txt(day(1, 10).dtos() + "V 000001R"), false, false));
  ASSERT_TRUE(m.lockRecord(m.recno(), true));
  m.put("AVERE", num(21));
  m.commit();
  m.unlock(0);
  const std::vector<std::string> lines = check();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "V 000001 : IMPOSTA IVA NON COINCIDENTE  - Mag:      22.00  Mov:      21.00");
}

// Invoices issued by the deferred run need no correction from the check.
TEST_F(InvoiceCongruence, DeferredRunThenCheckFindsNoDifference) {
  storeDocument("S ", 'S', "000001", day(3, 1), "001", {{"ART001", 2, 100, 22}});
  storeDocument("S ", 'S', "000002", day(3, 2), "002", {{"ART002", 1, 50, 11}});
  TransformRequest r = deferred(day(3, 31));
  ASSERT_TRUE(runTransform(rt, r, suspendedDocuments(rt, r)).ok());
  EXPECT_TRUE(check().empty());
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::warehouse::test
