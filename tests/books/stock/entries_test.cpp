// The warehouse ledger entries and the prints over chosen rows driven from
// their menu entries as a person does: the single ledger, the stock-book
// card with its opening stock, the delivery notes of a period, the
// warehouse journal of quantities and the sales per agent (typed values
// that are never read as code).
#include <gtest/gtest.h>

#include "books/ledgers/ledgers_module.h"
#include "prints_fixture.h"

namespace kob::stock::test {
namespace {

class EntriesTest : public StockPrintsTest {
 protected:
  // One row of a delivery note (its own note reference) or of the invoice
  // it passed into (`invoice` type and number).
  void noteRow(Date note, const char* number, const char* letter, const char* kind, const char* code, double qty,
               double debit, const char* invoice = "", const char* invoiceNumber = "", Date invoiced = Date()) {
    const bool passed = invoice[0] != '\0';
    ASSERT_NE(appendAsIs("mag", {{"DATA", Value::date(passed ? invoiced : note)},
                                 {"CAUS", txt(passed ? invoice : "S ")},
                                 {"NDOC", txt(passed ? invoiceNumber : number)},
                                 {"CDOC", txt(passed ? "V" : "S")},
                                 {"RIGA", txt(letter)},
                                 {"CONTIP", txt(kind)},
                                 {"CODICE", txt(code)},
                                 {"CLIFOR", txt("C000001")},
                                 {"NMAGAZ", txt("01")},
                                 {"QUANT", num(qty)},
                                 {"DARE", num(debit)},
                                 {"CAUSB", txt("S ")},
                                 {"NDOCB", txt(number)},
                                 {"DATAB", Value::date(note)}}),
              0u);
  }
  void agentSale(Date d, const char* number, const char* agent, double qty, double value) {
    ASSERT_NE(appendAsIs("mag", {{"DATA", Value::date(d)}, {"CAUS", txt("V ")}, {"NDOC", txt(number)},
                                 {"CDOC", txt("V")}, {"RIGA", txt("J")}, {"CONTIP", txt("M")},
                                 {"CODICE", txt("ART001")}, {"CLIFOR", txt("C000001")}, {"CODAGE", txt(agent)},
                                 {"QUANT", num(qty)}, {"AVERE", num(value)}}),
              0u);
  }
  void toPdf() {
    backend->key(key::kF10);
    backend->keys({key::kDown, key::kEnter});  // PDF
    backend->pause(1000);
  }
};

TEST_F(EntriesTest, SingleLedgerOfAnArticle) {
  areas().closeAll();
  backend->key(key::kEnter);  // kind M
  backend->text("ART001");    // full: on (one warehouse: no warehouse number)
  toPdf();
  backend->key(key::kEsc);
  call("M_PRG121");
  ASSERT_EQ(opened.size(), 1u);
  const std::string text = pdfText();
  if (text.empty()) GTEST_SKIP() << "qpdf or pdftotext missing";
  EXPECT_NE(text.find("Articolo : ART001"), std::string::npos) << text;
  EXPECT_NE(text.find("A 000001"), std::string::npos) << text;
  EXPECT_NE(text.find("V 000001"), std::string::npos) << text;
  EXPECT_NE(squeeze(lineWith(text, "Fifo :")).find("Fifo : 75,00 Lifo : 50,00"), std::string::npos) << text;
}

// A customer's warehouse ledger: its rows of classes A, V, P and I with the
// account ledger's layout, a delivery note's row left out.
TEST_F(EntriesTest, SingleLedgerOfACustomer) {
  ledgers::registerLedgers(rt);
  rt.functions().add("CARTELLADATI", [](Runtime&, Args&) { return Value::text("DATI"); });
  row(day(3, 1), "S ", "S", "000005", "A", "C", "000001", 0, 50, 0, "C000001");
  row(day(4, 1), "P ", "P", "000003", "A", "C", "000001", 0, 0, 610, "C000001");
  areas().closeAll();
  backend->text("C");       // the kind, full: on
  backend->text("000001");  // no sub-accounts: on to the dates
  toPdf();
  backend->key(key::kEsc);
  call("M_PRG121");
  EXPECT_FALSE(sawText("non ancora disponibile"));
  ASSERT_EQ(opened.size(), 1u);
  const std::string text = pdfText();
  if (text.empty()) GTEST_SKIP() << "qpdf or pdftotext missing";
  EXPECT_NE(text.find("Conto : C000001"), std::string::npos) << text;
  // The sale of 500,00 + 22% = 610,00, then its payment: balance 0.
  EXPECT_NE(squeeze(lineWith(text, "V 000001")).find("V 000001 610,00 610,00"), std::string::npos) << text;
  EXPECT_NE(squeeze(lineWith(text, "P 000003")).find("P 000003 610,00"), std::string::npos) << text;
  EXPECT_EQ(lineWith(text, "000005"), "") << text;
  EXPECT_EQ(squeeze(lineWith(text, "Totali :")), "Totali : 610,00 610,00") << text;
}

// An article's ledger: a delivery note's row shows the note's date and
// document, and the invoice only when the row passed into one; the
// running average prices and the markup of each sale.
TEST_F(EntriesTest, ArticleLedgerShowsTheNoteAndTheInvoiceWhenItDiffers) {
  auto sold = [&](Date d, const char* type, const char* number, const char* cls, Date note, const char* noteNumber,
                  double qty, double value) {
    ASSERT_NE(appendAsIs("mag", {{"DATA", Value::date(d)}, {"CAUS", txt(type)}, {"NDOC", txt(number)},
                                 {"CDOC", txt(cls)}, {"RIGA", txt("J")}, {"CONTIP", txt("M")},
                                 {"CODICE", txt("ART001")}, {"CLIFOR", txt("C000001")}, {"NMAGAZ", txt("01")},
                                 {"QUANT", num(qty)}, {"AVERE", num(value)}, {"CAUSB", txt("S ")},
                                 {"NDOCB", txt(noteNumber)}, {"DATAB", Value::date(note)}}),
              0u);
  };
  sold(day(4, 2), "S ", "000011", "S", day(4, 2), "000011", 2, 50);   // a note not invoiced
  sold(day(4, 30), "V ", "000021", "V", day(4, 5), "000012", 1, 30);  // a note's row in an invoice
  areas().closeAll();
  backend->key(key::kEnter);
  backend->text("ART001");
  toPdf();
  backend->key(key::kEsc);
  call("M_PRG121");
  ASSERT_EQ(opened.size(), 1u);
  const std::string text = pdfText();
  if (text.empty()) GTEST_SKIP() << "qpdf or pdftotext missing";
  // By hand: bought 10 for 100,00 and 20 for 300,00, 30 pieces at 400,00 /
  // 30 = 13,333 -> 13,33. The sale of 25 for 500,00: 20,00 each, markup
  // (20,00 - 13,33) / 13,33 = 50,04%, 5 left. The note of 2 for 50,00 at
  // 25,00: average sale 550,00 / 27 = 20,37, markup 11,67 / 13,33 =
  // 87,55%, 3 left. The invoiced note of 1 for 30,00: average 580,00 / 28
  // = 20,714 -> 20,71, markup 16,67 / 13,33 = 125,06%, 2 left.
  EXPECT_EQ(squeeze(lineWith(text, "V 000001")), "10/03/2026 V 000001 25,00 5,00 500,00 13,33 20,00 50,04 C000001")
      << text;
  EXPECT_EQ(squeeze(lineWith(text, "S 000011")), "02/04/2026 S 000011 2,00 3,00 50,00 13,33 20,37 87,55 C000001")
      << text;
  EXPECT_EQ(squeeze(lineWith(text, "S 000012")),
            "05/04/2026 S 000012 1,00 2,00 30,00 13,33 20,71 125,06 C000001 V 000021 30/04/2026")
      << text;
  // The totals: average sale 20,71 on 13,33, markup 7,38 / 13,33 = 55,36%.
  EXPECT_EQ(squeeze(lineWith(text, "Totali :")), "Totali : 30,00 28,00 2,00 400,00 580,00 13,33 20,71 55,36") << text;
}

TEST_F(EntriesTest, CardTakesItsOpeningStockFromTheRiRows) {
  areas().closeAll();
  backend->text("ART001");
  toPdf();
  backend->key(key::kEsc);
  call("M_PRG323");
  EXPECT_FALSE(sawText("non ancora disponibile"));
  ASSERT_EQ(opened.size(), 1u);
  const std::string text = pdfText();
  if (text.empty()) GTEST_SKIP() << "qpdf or pdftotext missing";
  EXPECT_NE(text.find("Scheda di magazzino - Articolo : ART001"), std::string::npos) << text;
  EXPECT_NE(squeeze(lineWith(text, "Rimanenze iniziali")).find("RI 000001 10,00 10,00 100,00"), std::string::npos)
      << text;
  EXPECT_NE(squeeze(lineWith(text, "Fifo :")).find("Fifo : 75,00 Lifo : 50,00"), std::string::npos) << text;
}

TEST_F(EntriesTest, CardNamedWithItsFlag) {
  backend->keys({key::kDown, key::kEnter});
  backend->pause(1000);
  call("MASTRINOM", {txt("MART001"), Value::date(day(1, 1)), Value::date(day(12, 31)), txt("*"), yes(false), txt(""),
                     txt("SSNN"), txt(""), yes(true)});
  ASSERT_EQ(opened.size(), 1u);
  const std::string text = pdfText();
  if (text.empty()) GTEST_SKIP() << "qpdf or pdftotext missing";
  EXPECT_NE(text.find("Scheda di magazzino"), std::string::npos) << text;
}

TEST_F(EntriesTest, DeliveryNotesOfThePeriod) {
  noteRow(day(1, 15), "000001", "A", "C", "000001", 0, 10);
  noteRow(day(3, 10), "000002", "A", "C", "000001", 0, 20);
  noteRow(day(3, 10), "000002", "J", "M", "ART001", 2, 0);
  noteRow(day(3, 20), "000003", "A", "C", "000001", 0, 30, "V ", "000009", day(3, 31));
  noteRow(day(5, 10), "000004", "A", "C", "000001", 0, 40);
  areas().closeAll();
  backend->text("01032026");
  backend->text("30042026");
  toPdf();
  backend->key(key::kEsc);
  call("M_PRG1312");
  ASSERT_EQ(opened.size(), 1u);
  const std::string text = pdfText();
  if (text.empty()) GTEST_SKIP() << "qpdf or pdftotext missing";
  EXPECT_NE(text.find("VENDITE BOLLE"), std::string::npos) << text;
  EXPECT_EQ(text.find("S 000001"), std::string::npos) << text;  // before the period
  EXPECT_NE(squeeze(lineWith(text, "S 000002")).find("S 000002 C000001"), std::string::npos) << text;
  EXPECT_NE(squeeze(lineWith(text, "S 000003")).find("V 000009 31/03/2026"), std::string::npos) << text;
  EXPECT_EQ(text.find("S 000004"), std::string::npos) << text;  // after it
  EXPECT_NE(squeeze(lineWith(text, "Totale bolle :")).find("Totale bolle : 50,00"), std::string::npos) << text;
}

TEST_F(EntriesTest, DeliveryNotesRefuseATypeOfAnotherClass) {
  areas().closeAll();
  backend->key(key::kEnter);
  backend->key(key::kEnter);
  backend->text("A ");
  backend->key(key::kF10);
  backend->key(key::kEnter);  // the message
  backend->key(key::kEsc);
  call("M_PRG1312");
  EXPECT_TRUE(sawText("Tipo documento non di classe S"));
  EXPECT_TRUE(opened.empty());
}

TEST_F(EntriesTest, WarehouseJournalOfQuantities) {
  areas().closeAll();
  toPdf();
  backend->key(key::kEsc);
  call("M_PRG311");
  ASSERT_EQ(opened.size(), 1u);
  const std::string text = pdfText();
  if (text.empty()) GTEST_SKIP() << "qpdf or pdftotext missing";
  EXPECT_NE(text.find("Giornale di magazzino"), std::string::npos) << text;
  EXPECT_EQ(text.find("RI 000001"), std::string::npos) << text;  // class I is not a movement
  EXPECT_NE(squeeze(lineWith(text, "Totali :")).find("Totali : 22,00 25,00"), std::string::npos) << text;
}

TEST_F(EntriesTest, SalesPerAgent) {
  agentSale(day(4, 1), "000011", "AG0001", 2, 40);
  agentSale(day(4, 1), "000011", "AG0001", 1, 20);
  agentSale(day(4, 5), "000012", "AG0001", 3, 60);
  agentSale(day(4, 6), "000013", "AG0002", 9, 999);
  areas().closeAll();
  backend->text("AG0001");
  toPdf();
  backend->key(key::kEsc);
  call("M_PRG124");
  ASSERT_EQ(opened.size(), 1u);
  const std::string text = pdfText();
  if (text.empty()) GTEST_SKIP() << "qpdf or pdftotext missing";
  EXPECT_NE(text.find("FATTURATO PER AGENTE"), std::string::npos) << text;
  EXPECT_NE(text.find("V 000011"), std::string::npos) << text;
  EXPECT_EQ(text.find("V 000013"), std::string::npos) << text;  // another agent
  EXPECT_NE(squeeze(lineWith(text, "TOTALE AGENTE")).find("TOTALE AGENTE 120,00 6,00"), std::string::npos) << text;
}

TEST_F(EntriesTest, AgentWithoutDocumentsTypedAsAValue) {
  agentSale(day(4, 1), "000011", "AG0001", 2, 40);
  areas().closeAll();
  backend->text("X'Y\")");
  backend->key(key::kF10);
  backend->key(key::kEnter);  // the message
  backend->key(key::kEsc);
  call("M_PRG124");
  EXPECT_FALSE(sawText("ERRORE"));
  EXPECT_TRUE(sawText("relativi all'agente selezionato"));
  EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace kob::stock::test
