// Received invoices through F7 of the purchase form, as a user imports
// them, where the file's figures are out of the ordinary: an amount wider
// than its field, a VAT summary away from its lines, a VAT per rate within
// the exchange system's cent, a body without lines or summary, a body of
// the next year, numbers longer than the journal keeps. Each case says
// what is said, what is written (nothing, or exactly the file's figures),
// and that the program goes on; the checker of the books runs after each.
#include <gtest/gtest.h>

#include <cstdlib>

#include "books/invoices/invoice_read.h"
#include "books/journal/balance.h"
#include "platform/core/cents.h"
#include "platform/core/text.h"
#include "tests/books/felimport/felimport_fixture.h"
#include "tests/books/felimport/handmade_invoices.h"
#include "tests/books/invoices/screen_fixture.h"

namespace kob::felimport::test {
namespace {

class ReceivedAmounts : public FelImportOver<invoices::test::InvoiceScreens> {
 protected:
  void SetUp() override {
    FelImportOver<invoices::test::InvoiceScreens>::SetUp();
    rt.functions().add("TGSTARCCONTO", [](Runtime&, Args&) { return Value::logical(true); });
    setCompany(kCompanyVat, "03533590174");
  }
  // A new purchase of 12/03/2026, F7 and the first invoice of the list.
  void chooseFirst() {
    openDocument("A", "", "12032026");
    backend->key(key::kF7);
    backend->key(key::kEnter);
  }
  // The header accepted (F10: the rows from the file), the grid saved.
  void saveRows() {
    backend->key(key::kF10);
    backend->key(key::kF10);
    backend->key(key::kEsc);
  }
  // The purchase left unsaved: the header form and the document form closed.
  void leave() {
    for (int i = 0; i < 4; ++i) backend->key(key::kEsc);
  }
  // Whether the supplier of the hand-made invoices (PROVE SRL) was written.
  bool supplierWritten() {
    EXPECT_TRUE(ok("NETAPRFILE", {txt("ana")}));
    dbf::WorkArea* a = areas().current();
    bool found = false;
    for (a->goTop(); !a->eof(); a->skip(1))
      if (trimmed(a->text("PARIVA")) == "01879020517") found = true;
    areas().closeAll();
    return found;
  }
  std::optional<invoices::StoredInvoice> stored(const std::string& number) {
    EXPECT_TRUE(ok("NETAPRFILE", {txt("mov")}));
    std::optional<invoices::StoredInvoice> s = invoices::InvoiceRead::read(rt, "A ", number);
    areas().closeAll();
    return s;
  }
  // Nothing of the file is written: no purchase, no supplier, the file in place.
  void expectNothingWritten(const std::string& name) {
    EXPECT_FALSE(stored("000001"));
    EXPECT_FALSE(supplierWritten());
    EXPECT_TRUE(fs::exists(inbox + name));
    EXPECT_FALSE(fs::exists(inbox + "acquisite/" + name));
  }
};

// Each row's VAT against what its rate gives on its amount (cents).
int64_t worstRowGap(const std::vector<invoices::VatLine>& lines, double rate) {
  int64_t worst = 0;
  for (const invoices::VatLine& l : lines)
    worst = std::max<int64_t>(worst, std::llabs(Cents::of(l.vat).count() - Cents::of(l.taxable).percent(rate).count()));
  return worst;
}

int64_t vatSum(const std::vector<invoices::VatLine>& lines) {
  int64_t sum = 0;
  for (const invoices::VatLine& l : lines) sum += Cents::of(l.vat).count();
  return sum;
}

// An amount wider than its field is refused, naming the file, the element
// and the value, before the supplier is written; the program goes on.
TEST_F(ReceivedAmounts, AnAmountWiderThanItsFieldIsRefusedBeforeAnythingIsWritten) {
  struct Case {
    std::string line, rate, summaryTaxable, summaryVat, total, said;
  };
  // IMPORTO is N 12 2 (up to 999999999.99), IVA N 9 2 (up to 999999.99).
  const Case cases[] = {
      // 11 digits: schema-valid, 12345678901.00 > 999999999.99.
      {"12345678901.00", "22.00", "12345678901.00", "2716049358.22", "15061728259.22",
       "PrezzoTotale della riga 1 vale 12345678901.00"},
      // 5,000,000.00 at 22 % = 1,100,000.00 of VAT > 999999.99.
      {"5000000.00", "22.00", "5000000.00", "1100000.00", "6100000.00",
       "l'IVA della riga 1 (PrezzoTotale 5000000.00 al 22.00%) vale 1100000.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    backend->clearScript();
    const std::string name = "IT01879020517_WIDE.xml";
    put(name, invoice("W1", "2026-01-10", xmlLine(1, c.line, c.rate), summary(c.rate, c.summaryTaxable, c.summaryVat),
                      c.total));
    chooseFirst();
    backend->key(key::kEnter);  // the refusal
    leave();
    run();
    EXPECT_TRUE(sawText("Il file IT01879020517_WIDE.xml non pu"));
    EXPECT_TRUE(sawText(c.said));
    expectNothingWritten(name);
    fs::remove(inbox + name);
  }
  expectSoundBooks();
}

// A summary more than 1 euro from its lines stops with both figures; No
// leaves the file, Yes registers the summary with the gap on its own row
// and each row's VAT by the rate.
TEST_F(ReceivedAmounts, ASummaryAwayFromItsLinesIsPutToTheUser) {
  // Lines 25.00 at 22 %; summary 125.00 with VAT 27.50 (125.00 x 22 %).
  const std::string name = "IT01879020517_GAP.xml";
  put(name, invoice("G1", "2026-01-10", xmlLine(1, "25.00", "22.00"), summary("22.00", "125.00", "27.50"), "152.50"));
  chooseFirst();
  backend->key(key::kEnter);  // the question: No (its default)
  leave();
  run();
  EXPECT_TRUE(sawText("imponibile del riepilogo 125,00, somma delle righe 25,00"));
  expectNothingWritten(name);

  backend->clearScript();
  chooseFirst();
  backend->key(key::kLeft);   // the question: Yes
  backend->key(key::kEnter);
  backend->key(key::kEnter);  // "File dei metadati non trovato."
  saveRows();
  run();
  const std::optional<invoices::StoredInvoice> s = stored("000001");
  ASSERT_TRUE(s);
  // The line 25.00 with 5.50 (25 x 22 %), the gap 100.00 with 22.00
  // (100 x 22 %): 125.00 and 27.50, the summary's.
  ASSERT_EQ(s->lines.size(), 2u);
  EXPECT_EQ(Cents::of(s->lines[0].taxable).count(), 2500);
  EXPECT_EQ(Cents::of(s->lines[0].vat).count(), 550);
  EXPECT_EQ(Cents::of(s->lines[1].taxable).count(), 10000);
  EXPECT_EQ(Cents::of(s->lines[1].vat).count(), 2200);
  EXPECT_TRUE(fs::exists(inbox + "acquisite/" + name));
  expectSoundBooks();
}

TEST_F(ReceivedAmounts, LinesOfBothSignsAwayFromTheSummaryAreSaid) {
  // Lines -5.00 and 20.00 (15.00) against a summary of 25.00: 10.00 away.
  put("IT01879020517_NEG.xml", invoice("N1", "2026-01-10", xmlLine(1, "-5.00", "22.00") + xmlLine(2, "20.00", "22.00"),
                                       summary("22.00", "25.00", "5.50"), "30.50"));
  chooseFirst();
  backend->key(key::kEnter);  // No
  leave();
  run();
  EXPECT_TRUE(sawText("imponibile del riepilogo 25,00, somma delle righe 15,00"));
  expectNothingWritten("IT01879020517_NEG.xml");
  expectSoundBooks();
}

// Many small lines: the summary's VAT spread by the rate, no row more than
// a cent from what its rate gives.
TEST_F(ReceivedAmounts, TheVatOfManyLinesIsSpreadByTheRate) {
  // 300 lines of 0.01 at 22 %: each 0.0022, rounded 0.00; the summary 3.00
  // at 22 % = 0.66: 66 rows of one cent, the others none.
  std::string lines;
  for (int i = 1; i <= 300; ++i) lines += xmlLine(i, "0.01", "22.00");
  put("IT01879020517_MANY.xml", invoice("M1", "2026-01-10", lines, summary("22.00", "3.00", "0.66"), "3.66"));
  chooseFirst();
  backend->key(key::kEnter);  // "File dei metadati non trovato."
  saveRows();
  run();
  const std::optional<invoices::StoredInvoice> s = stored("000001");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->lines.size(), 300u);
  EXPECT_EQ(vatSum(s->lines), 66);
  EXPECT_LE(worstRowGap(s->lines, 22), 1);
  expectSoundBooks();
}

// Two rates, each VAT one cent from its rate (the exchange system's
// tolerance): the received invoice saves; a typed one keeps the rule on the
// whole document.
TEST_F(ReceivedAmounts, TwoRatesEachACentOffSave) {
  // 100.00 at 22 % = 22.00, the file 22.01; 100.00 at 10 % = 10.00, the
  // file 10.01: 2 cents on the document, 1 per rate. Total 232.02.
  put("IT01879020517_TOL.xml",
      invoice("T1", "2026-01-10", xmlLine(1, "100.00", "22.00") + xmlLine(2, "100.00", "10.00"),
              summary("22.00", "100.00", "22.01") + summary("10.00", "100.00", "10.01"), "232.02"));
  chooseFirst();
  backend->key(key::kEnter);  // "File dei metadati non trovato."
  saveRows();
  run();
  EXPECT_FALSE(sawText("Occorre variare"));
  const std::optional<invoices::StoredInvoice> s = stored("000001");
  ASSERT_TRUE(s);
  ASSERT_EQ(s->lines.size(), 2u);
  EXPECT_EQ(Cents::of(s->lines[0].vat).count(), 2201);
  EXPECT_EQ(Cents::of(s->lines[1].vat).count(), 1001);
  expectSoundBooks();

  journal::VatSummary typed;
  typed.add(100, 22.01, 22);
  typed.add(100, 10.01, 10);
  EXPECT_FALSE(typed.withinTolerance());
  EXPECT_TRUE(typed.withinTolerance(true));
  journal::VatSummary oneRate;
  oneRate.add(100, 22.02, 22);
  oneRate.add(100, 9.98, 10);  // -2 and +2: the document's rule lets it pass, a rate's does not
  EXPECT_TRUE(oneRate.withinTolerance());
  EXPECT_FALSE(oneRate.withinTolerance(true));
}

// A body without lines or without summary, or whose summary's VAT is not
// its rate's, is said and nothing written.
TEST_F(ReceivedAmounts, ABodyThatCannotBeRegisteredIsSaid) {
  struct Case {
    std::string lines, summary, said;
  };
  const Case cases[] = {
      {"", summary("22.00", "10.00", "2.20"), "non contiene righe di dettaglio (DettaglioLinee)"},
      {xmlLine(1, "10.00", "22.00"), "", "non contiene il riepilogo IVA (DatiRiepilogo)"},
      // 100.00 at 22 % gives 22.00, the file says 30.00.
      {xmlLine(1, "100.00", "22.00"), summary("22.00", "100.00", "30.00"),
       "indica un'imposta di 30,00 su un imponibile di 100,00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    backend->clearScript();
    const std::string name = "IT01879020517_EMPTY.xml";
    put(name, invoice("E1", "2026-01-10", c.lines, c.summary, "12.20"));
    chooseFirst();
    backend->key(key::kEnter);  // the refusal
    leave();
    run();
    EXPECT_TRUE(sawText(c.said));
    expectNothingWritten(name);
    fs::remove(inbox + name);
  }
  expectSoundBooks();
}

// Two bodies in one file: the body of `second` after the one of `first`.
std::string twoBodies(const std::string& first, const std::string& second) {
  const std::string open = "<FatturaElettronicaBody>", close = "</p:FatturaElettronica>";
  const size_t from = second.find(open);
  std::string out = first;
  out.insert(out.find(close), second.substr(from, second.find(close) - from));
  return out;
}

// A second body dated next year is said at the list and not offered.
TEST_F(ReceivedAmounts, ANextYearSecondBodyIsSaidAndNotOffered) {
  const std::string lines = xmlLine(1, "10.00", "22.00"), sum = summary("22.00", "10.00", "2.20");
  put("IT01879020517_NY.xml", twoBodies(invoice("Y1", "2026-01-10", lines, sum, "12.20"),
                                        invoice("Y2", "2027-01-05", lines, sum, "12.20")));
  openDocument("A", "", "12032026");
  backend->key(key::kF7);
  backend->key(key::kEnter);  // the notice of the second body
  backend->key(key::kEsc);    // the list
  leave();
  run();
  EXPECT_TRUE(sawText("la fattura n. Y2 (2/2)"));
  EXPECT_TRUE(sawText("emessa nell'esercizio successivo"));
  EXPECT_FALSE(sawText("(2/2) IT01879020517_NY.xml"));
  EXPECT_TRUE(sawText("(1/2) IT01879020517_NY.xml"));
  expectNothingWritten("IT01879020517_NY.xml");
  expectSoundBooks();
}

// Numbers longer than the journal's 20 characters: alike in their first 20
// they are refused naming both; alone, the cut is said.
TEST_F(ReceivedAmounts, NumbersLongerThanTheJournalKeepsAreSaid) {
  const std::string lines = xmlLine(1, "10.00", "22.00"), sum = summary("22.00", "10.00", "2.20");
  const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
  put("IT01879020517_L2.xml", twoBodies(invoice(twenty + "-1", "2026-01-10", lines, sum, "12.20"),
                                        invoice(twenty + "-2", "2026-01-11", lines, sum, "12.20")));
  openDocument("A", "", "12032026");
  backend->key(key::kF7);
  backend->key(key::kEnter);  // the refusal
  backend->key(key::kEnter);  // "Non trovati documenti idonei"
  leave();
  run();
  EXPECT_TRUE(sawText(twenty + "-1"));
  EXPECT_TRUE(sawText(twenty + "-2"));
  expectNothingWritten("IT01879020517_L2.xml");
  fs::remove(inbox + "IT01879020517_L2.xml");

  // One number of 22 characters: registered under its first 20, said.
  backend->clearScript();
  put("IT01879020517_L1.xml", invoice(twenty + "-X", "2026-01-10", lines, sum, "12.20"));
  chooseFirst();
  backend->key(key::kEnter);  // the cut said
  backend->key(key::kEnter);  // "File dei metadati non trovato."
  saveRows();
  run();
  EXPECT_TRUE(sawText("viene registrato come"));
  const std::optional<invoices::StoredInvoice> s = stored("000001");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->header.supplierNumber, twenty);

  // Another of the same supplier alike in its first 20: refused naming both.
  backend->clearScript();
  put("IT01879020517_L3.xml", invoice(twenty + "-Y", "2026-01-12", lines, sum, "12.20"));
  openDocument("A", "", "12032026");
  backend->key(key::kF7);
  backend->key(key::kEnter);  // the refusal
  backend->key(key::kEnter);  // "Non trovati documenti idonei"
  leave();
  run();
  EXPECT_TRUE(sawText(twenty + "-Y"));
  EXPECT_TRUE(sawText("alla fattura n. " + twenty));
  EXPECT_FALSE(stored("000002"));
  EXPECT_TRUE(fs::exists(inbox + "IT01879020517_L3.xml"));
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::felimport::test
