// The invoice totals: the documents of one VAT register with taxable = the
// sum of their "I"/"J" rows and VAT = the sum of their "R" rows; the check
// of the registered figures against the e-invoice.
#include "books/ledgers/invoice_totals.h"

#include <gtest/gtest.h>

#include <string>

#include "books/ledgers/invoice_lines.h"
#include "controls_fixture.h"
#include "platform/core/text.h"
#include "platform/lang/variables.h"
#include "tests/books/einvoice/shared_files.h"
#include "tests/support/outside_tools.h"
#include "tests/support/xlsx_sheet.h"

namespace kob::ledgers::test {
namespace {

class InvoiceTotalsTest : public ControlsTest {
 protected:
  InvoiceTotalsTest() : ControlsTest({"venacq1", "venacq2", "venacq3", "venacq4", "venacq5"}, {"riepav"}) {}
  void line(const char* type, const char* number, const char* letter, const char* kind, const char* code, double debit,
            double credit) {
    appendAsIs("mov", {{"DATA", Value::date(day(2, 10))}, {"CAUS", txt(type)},     {"CDOC", txt("A")},
                       {"NDOC", txt(number)},             {"RIGA", txt(letter)},   {"CONTIP", txt(kind)},
                       {"CODICE", txt(code)},             {"DARE", num(debit)},    {"AVERE", num(credit)}});
  }
  // Two purchase invoices of supplier F000001 (1,220.00 in register 1,
  // 610.00 in register 2), their VAT-base rows naming the supplier, the
  // supplier's fiscal code and VAT number, the cost accounts' financing code.
  void twoInvoices() {
    ASSERT_NE(appendAsIs("tabe", {{"TIPO", txt("C")}, {"CODICE", txt("A2 ")}, {"DESCR", txt("ACQUISTI REGISTRO 2")},
                                  {"FILLER", txt("A2       AG N")}}),
              0u);
    ASSERT_NE(appendAsIs("ana", {{"TIPO", txt("F")}, {"CODICE", txt("000001")}, {"RAGSOC", txt("FORNITORE UNO")},
                                 {"PARIVA", txt("01234567890")}, {"CODFIS", txt("RSSMRA80A01L219X")}}),
              0u);
    ASSERT_NE(appendAsIs("pdc", {{"CODICE", txt("500101")}, {"DENOMI", txt("ACQUISTO MERCI")}, {"TIPO", txt("3")},
                                 {"CODFIN", txt("F01")}}),
              0u);
    line("A ", "000001", "A", "F", "000001", 0, 1220);
    vatLine("A ", "000001", 1000, 220);
    line("A ", "000001", "R", "G", "200101", 220, 0);
    line("A2", "000002", "A", "F", "000001", 0, 610);
    vatLine("A2", "000002", 500, 110);
    line("A2", "000002", "R", "G", "200101", 110, 0);
  }
  void vatLine(const char* type, const char* number, double taxable, double vat) {
    appendAsIs("mov", {{"DATA", Value::date(day(2, 10))}, {"CAUS", txt(type)},      {"CDOC", txt("A")},
                       {"NDOC", txt(number)},             {"RIGA", txt("I")},       {"CONTIP", txt("G")},
                       {"CODICE", txt("500101")},         {"DARE", num(taxable)},   {"ALIQUO", txt("22")},
                       {"IVA", num(vat)},                 {"DESCR", txt("F000001 MERCE")}});
  }
  // The print of a layout chosen in the form ("F2": through its pick list)
  // on a text file; the text printed.
  std::string printedLayout(const char* layout) {
    areas().closeAll();
    opened.clear();
    backend->keys({key::kEnter, key::kEnter, key::kEnter, key::kEnter});
    if (std::string(layout) == "F2") {
      backend->keys({key::kF2, key::kDown, key::kDown, key::kDown, key::kEnter});  // "4 - Standard + CF + PIVA"
    } else {
      backend->text(layout);
    }
    backend->key(key::kF10);
    chooseTextFile();
    backend->pause(1000);
    backend->key(key::kEsc);
    call("PRG132");
    return shown();
  }
};

TEST_F(InvoiceTotalsTest, OneRegisterSumsItsVatRows) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
  appendAsIs("tabe", {{"TIPO", txt("C")}, {"CODICE", txt("A2 ")}, {"DESCR", txt("ACQUISTI REGISTRO 2")},
                      {"FILLER", txt("A2       AG N")}});
  line("A ", "000001", "A", "F", "000001", 0, 1220);
  line("A ", "000001", "I", "G", "500101", 1000, 0);
  line("A ", "000001", "R", "G", "200101", 220, 0);
  line("A2", "000002", "A", "F", "000001", 0, 610);
  line("A2", "000002", "I", "G", "500101", 300, 0);
  line("A2", "000002", "I", "G", "500102", 200, 0);
  line("A2", "000002", "R", "G", "200101", 110, 0);
  ASSERT_TRUE(ok("NETAPRFILE", {txt("fel")}));
  InvoiceTotalsRequest r{'A', day(1, 1), day(12, 31), "2", ""};
  std::vector<InvoiceDocument> docs = invoiceDocuments(rt, r);
  ASSERT_EQ(docs.size(), 1u);
  EXPECT_EQ(docs[0].type + docs[0].number, "A2000002");
  EXPECT_EQ(docs[0].taxable.plain(), "500.00");
  EXPECT_EQ(docs[0].vat.plain(), "110.00");
  EXPECT_EQ(docs[0].amount.plain(), "610.00");
  EXPECT_EQ(docs[0].check, "-");  // no e-invoice stored
  r.registerNo = "";
  docs = invoiceDocuments(rt, r);
  ASSERT_EQ(docs.size(), 2u);
  EXPECT_EQ(docs[1].progressive.plain(), "1830.00");
}

TEST(EInvoiceCheck, FlagsWhatDiffers) {
  auto invoice = [](const char* kind, const char* taxable, const char* vat, bool goods = true) {
    std::string body = goods ? std::string("<DatiBeniServizi><DatiRiepilogo><ImponibileImporto>") + taxable +
                                   "</ImponibileImporto><Imposta>" + vat + "</Imposta></DatiRiepilogo></DatiBeniServizi>"
                             : "";
    return std::string("<?xml version=\"1.0\"?><p:FatturaElettronica xmlns:p=\"x\"><FatturaElettronicaBody>"
                       "<DatiGenerali><DatiGeneraliDocumento><TipoDocumento>") +
           kind + "</TipoDocumento></DatiGeneraliDocumento></DatiGenerali>" + body +
           "</FatturaElettronicaBody></p:FatturaElettronica>";
  };
  const Cents t = Cents::whole(100000), v = Cents::whole(22000);
  struct Case {
    std::optional<std::string> xml;
    Cents taxable, vat;
    const char* mark;
  } cases[] = {
      {std::nullopt, t, v, "-"},
      {invoice("TD01", "1000.00", "220.00", false), t, v, "!"},
      {std::string("not xml <"), t, v, "!"},
      {invoice("TD01", "1000.00", "220.00"), t, v, " "},
      {invoice("TD01", "1000.00", "220.01"), t, v, "#"},
      {invoice("TD01", "999.99", "220.00"), t, v, "#"},
      {invoice("TD04", "1000.00", "220.00"), -t, -v, " "},
      {invoice("TD04", "1000.00", "220.00"), t, v, "#"},
  };
  for (const Case& c : cases) EXPECT_EQ(eInvoiceCheck(c.xml, c.taxable, c.vat), c.mark) << c.xml.value_or("none");
}

// Received e-invoices of the shared test data against registered figures:
// two summaries add up, a credit note with positive file totals matches its
// negative registered totals, a cent off is "#".
TEST(EInvoiceCheck, ReceivedInvoices) {
  KOB_NEEDS_SHARED_DATA();
  struct Case {
    const char* file;
    long long taxable, vat;  // registered, in cents
    const char* mark;
  } cases[] = {
      {"IT01234567890_FPR03.xml", 202500, 44550, " "}, {"IT01234567890_FPR03.xml", 200000, 44000, "#"},
      {"IT01234567890_FPR05.xml", 1000, 220, " "},     {"IT01234567890_FPR05.xml", 1001, 220, "#"},
      {"IT01234567890_FPR06.xml", -1500, -330, " "},   {"IT01234567890_FPR06.xml", 1500, 330, "#"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(eInvoiceCheck(einvoice::test::received(c.file), Cents::whole(c.taxable), Cents::whole(c.vat)), c.mark)
        << c.file << " " << c.taxable;
}

TEST_F(InvoiceTotalsTest, TheStripCheckFromTheMenuEntry) {
  line("A ", "000001", "A", "F", "000001", 0, 1220);
  line("A ", "000001", "I", "G", "500101", 1000, 0);
  line("A ", "000001", "R", "G", "200101", 220, 0);
  areas().closeAll();
  backend->keys({key::kEnter, key::kEnter, key::kEnter, key::kEnter});
  backend->text("2");  // layout 2
  backend->key(key::kF10);
  chooseTextFile();
  backend->pause(1000);
  backend->key(key::kEsc);
  call("PRG132");
  const std::string text = shown();
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.find("CONTROLLO DI STRISCIATA ACQUISTI"), std::string::npos) << text;
  EXPECT_EQ(squeeze(lineWith(text, "000001")), "10/02/2026 A 000001 1.220,00 1.220,00") << text;
}

// The layout picked with F2 in the form: the fiscal code and VAT number of
// the supplier beside the document's figures.
TEST_F(InvoiceTotalsTest, PartyCodesLayoutPickedWithF2) {
  twoInvoices();
  const std::string text = printedLayout("F2");
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.find("RIEPILOGO ACQUISTI"), std::string::npos) << text;
  EXPECT_EQ(squeeze(lineWith(text, "000002")),
            "10/02/2026 A2 000002 FORNITORE UNO RSSMRA80A01L219X 01234567890 500,00 110,00 610,00 1.830,00")
      << text;
  EXPECT_EQ(squeeze(lineWith(text, "Totali :")), "Totali : 1.500,00 330,00 1.830,00") << text;
}

// One line per VAT-base row, the party named in its description.
TEST_F(InvoiceTotalsTest, VatRowLayout) {
  twoInvoices();
  const std::string text = printedLayout("5");
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(squeeze(lineWith(text, "000001")), "10/02/2026 A 000001 FORNITORE UNO 22 1.000,00 220,00 1.220,00 1.220,00")
      << text;
  EXPECT_EQ(squeeze(lineWith(text, "000002")), "10/02/2026 A2 000002 FORNITORE UNO 22 500,00 110,00 610,00 1.830,00")
      << text;
  EXPECT_EQ(squeeze(lineWith(text, "Totali :")), "Totali : 1.500,00 330,00 1.830,00") << text;
}

// The register of a project's expenses goes to a spreadsheet only: one
// "RICEVUTA" per document with the financing code of its cost account;
// read back, the amounts add up to the totals' line.
TEST_F(InvoiceTotalsTest, ExpenseRegisterOnSpreadsheet) {
  const std::string python = kob::testing::findPythonWith("openpyxl");
  KOB_REQUIRE_OUTSIDE(!python.empty(), "python3 con openpyxl mancante");
  twoInvoices();
  areas().closeAll();
  backend->keys({key::kEnter, key::kEnter, key::kEnter, key::kEnter});
  backend->text("3");
  backend->key(key::kF10);
  backend->keys({key::kDown, key::kEnter});  // XLSX
  backend->pause(1000);
  backend->key(key::kEsc);
  call("PRG132");
  ASSERT_EQ(opened.size(), 1u);
  std::string error;
  const std::vector<kob::testing::XlsxRow> rows = kob::testing::readXlsx(python, opened.back(), error);
  ASSERT_TRUE(error.empty()) << error;
  long long sum = 0, total = -1;
  std::vector<std::string> got;
  for (const kob::testing::XlsxRow& r : rows) {
    std::vector<long long> figures;
    bool totals = false;
    for (const auto& cell : r) {
      if (cell.type == 'n') figures.push_back(kob::testing::xlsxCents(cell));
      if (cell.type == 's' && trimmed(cell.text) == "Totali :") totals = true;
    }
    if (totals && !figures.empty()) total = figures.back();
    if (r.size() < 5 || r[1].text != "RICEVUTA") continue;
    got.push_back(trimmed(r[2].text) + "|" + trimmed(r[3].text));
    ASSERT_EQ(figures.size(), 1u);
    sum += figures[0];
  }
  EXPECT_EQ(got, (std::vector<std::string>{"F01|ACQUISTO MERCI F000001 MERCE FORNITORE UNO",
                                           "F01|ACQUISTO MERCI F000001 MERCE FORNITORE UNO"}));
  EXPECT_EQ(sum, 183000);
  EXPECT_EQ(total, sum);
}

TEST_F(InvoiceTotalsTest, TheProjectOfTheRegisterIsNamedByTheType) {
  ASSERT_NE(appendAsIs("tabe", {{"TIPO", txt("L")}, {"CODICE", txt("002")}, {"DESCR", txt("PROGETTO BETA")}}), 0u);
  EXPECT_EQ(projectName(rt, "A2"), "PROGETTO BETA");
  EXPECT_EQ(projectName(rt, "A1"), "");
}

// DATIDOC over the head row of the second invoice: its figures in `def`,
// the progressive moved on by its amount, `mov` left on the head row.
TEST_F(InvoiceTotalsTest, DatiDocStoresTheFiguresOfTheCurrentDocument) {
  twoInvoices();
  ASSERT_TRUE(ok("NETAPRFILE", {txt("def")}));
  dbf::WorkArea& mov = area("mov");
  mov.setOrder(0);
  ASSERT_TRUE(mov.goTo(4));
  ASSERT_EQ(mov.text("RIGA") + mov.text("NDOC"), "A000002");
  select("mov");
  PrivateScope scope(rt);
  Value& progressive = scope.declare("NPROG", Value::number(100, 12, 2));
  EXPECT_TRUE(eval("DATIDOC(@nProg)").asLogical());
  EXPECT_EQ(Cents::of(progressive.asNumber()).plain(), "710.00");
  EXPECT_EQ(mov.recno(), 4u);
  dbf::WorkArea& def = area("def");
  ASSERT_TRUE(def.goTop());
  EXPECT_EQ(def.text("DOC"), "       4");
  EXPECT_EQ(trimmed(def.text("RS")), "FORNITORE UNO");
  EXPECT_EQ(Cents::of(def.value("IM").asNumber()).plain(), "500.00");
  EXPECT_EQ(Cents::of(def.value("IV").asNumber()).plain(), "110.00");
  EXPECT_EQ(Cents::of(def.value("PR").asNumber()).plain(), "710.00");
}

}  // namespace
}  // namespace kob::ledgers::test
