// The invoice totals: the documents of one VAT register with taxable = the
// sum of their "I"/"J" rows and VAT = the sum of their "R" rows; the check
// of the registered figures against the e-invoice.
#include "books/ledgers/invoice_totals.h"

#include <gtest/gtest.h>

#include <string>

#include "controls_fixture.h"

namespace kob::ledgers::test {
namespace {

class InvoiceTotalsTest : public ControlsTest {
 protected:
  InvoiceTotalsTest() : ControlsTest({"venacq1", "venacq2"}, {"riepav"}) {}
  void line(const char* type, const char* number, const char* letter, const char* kind, const char* code, double debit,
            double credit) {
    appendAsIs("mov", {{"DATA", Value::date(day(2, 10))}, {"CAUS", txt(type)},     {"CDOC", txt("A")},
                       {"NDOC", txt(number)},             {"RIGA", txt(letter)},   {"CONTIP", txt(kind)},
                       {"CODICE", txt(code)},             {"DARE", num(debit)},    {"AVERE", num(credit)}});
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

}  // namespace
}  // namespace kob::ledgers::test
