// The warehouse ledger entries and the prints over chosen rows driven from
// their menu entries as a person does: the single ledger, the stock-book
// card with its opening stock, the delivery notes of a period, the
// warehouse journal of quantities and the sales per agent (typed values
// that are never read as code).
#include <gtest/gtest.h>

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
  EXPECT_NE(squeeze(lineWith(text, "Rimanenze iniziali")).find("RI 000001 10.00 10.00 100,00"), std::string::npos)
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
  EXPECT_NE(squeeze(lineWith(text, "Totali :")).find("Totali : 22.00 25.00"), std::string::npos) << text;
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
  EXPECT_NE(squeeze(lineWith(text, "TOTALE AGENTE")).find("TOTALE AGENTE 120,00 6.00"), std::string::npos) << text;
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
