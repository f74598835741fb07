// The stock module's tests: the journal's company folder with the stock
// module registered and the warehouse tables open, and helpers that write
// warehouse documents as they stand (an opening stock, purchases, sales,
// deposit notes), build the situation and read `mrt` and `mrg` back.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "books/journal/month_freeze.h"
#include "books/stock/situation.h"
#include "books/stock/stock_module.h"
#include "books/stock/stock_tables.h"
#include "tests/books/journal/journal_fixture.h"

namespace kob::stock::test {

class StockTest : public journal::test::JournalTest {
 protected:
  StockTest() { registerStock(rt); }
  // A printed line with runs of blanks made one (carriage returns and
  // trailing blanks dropped), and the first line holding a word.
  static std::string squeeze(const std::string& s) {
    std::string out;
    for (char c : s)
      if (c == '\r') continue;
      else if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  }
  static std::string lineWith(const std::string& text, const std::string& word) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
      if (line.find(word) != std::string::npos) return line;
    return "";
  }

  void SetUp() override {
    addAccounts({{"100104", "MAGAZZINO", "1"}, {"140101", "CLIENTI", "1"}, {"200101", "FORNITORI", "2"},
                 {"910101", "RIMANENZE", "9"}, {"170101", "IVA VENDITE", "2"}, {"170102", "IVA ACQUISTI", "1"}});
    ASSERT_TRUE(ok("NETAPRFILE", {txt(std::string(kSituationTables) + "\xA7mov\xA7*prg")}));
    ASSERT_NE(appendAsIs("ana", {{"TIPO", txt("C")}, {"CODICE", txt("000001")}, {"AGGANC", txt("140101")}}), 0u);
    ASSERT_NE(appendAsIs("ana", {{"TIPO", txt("F")}, {"CODICE", txt("000002")}, {"AGGANC", txt("200101")}}), 0u);
  }
  void row(Date d, const char* type, const char* cls, const char* number, const char* letter, const char* kind,
           const char* code, double qty, double debit, const double credit, const char* party = "") {
    ASSERT_NE(appendAsIs("mag", {{"DATA", Value::date(d)},
                                 {"CAUS", txt(type)},
                                 {"CDOC", txt(cls)},
                                 {"NDOC", txt(number)},
                                 {"RIGA", txt(letter)},
                                 {"CONTIP", txt(kind)},
                                 {"CODICE", txt(code)},
                                 {"CLIFOR", txt(party)},
                                 {"NMAGAZ", txt("01")},
                                 {"QUANT", num(qty)},
                                 {"DARE", num(debit)},
                                 {"AVERE", num(credit)}}),
              0u);
  }
  void opening(const char* article, double qty, double value) {
    row(day(1, 1), "RI", "I", "000001", "A", "G", "910101", 0, 0, value);
    row(day(1, 1), "RI", "I", "000001", "R", "M", article, qty, value, 0);
  }
  // A purchase invoice: goods, 22% VAT, the supplier's total; `vat` false
  // leaves the VAT row out (the document no longer balances).
  void purchase(Date d, const char* number, const char* article, double qty, double value, bool vat = true) {
    const double tax = value * 0.22;
    row(d, "A ", "A", number, "A", "F", "000002", 0, 0, value + tax, "F000002");
    row(d, "A ", "A", number, "R", "M", article, qty, value, 0, "F000002");
    if (vat) row(d, "A ", "A", number, "I", "G", "170102", 0, tax, 0);
  }
  void sale(Date d, const char* number, const char* article, double qty, double value) {
    const double tax = value * 0.22;
    row(d, "V ", "V", number, "A", "C", "000001", 0, value + tax, 0, "C000001");
    row(d, "V ", "V", number, "R", "M", article, qty, 0, value, "C000001");
    row(d, "V ", "V", number, "J", "G", "170101", 0, 0, tax);
  }
  void setFlags(const std::string& flags) {
    select("tabe");
    ASSERT_TRUE(journal::MonthFreeze::ensureFlags(rt));
    dbf::WorkArea& t = area("tabe");
    ASSERT_TRUE(t.lockRecord(t.recno(), false));
    t.put(t.fieldPos("DESCR") - 1, txt(flags));
    ASSERT_TRUE(t.commit());
    t.unlock(0);
  }
  bool freezeMag(const char* month) {
    select("mrg");
    return ok("CONGELAMAG", {txt(month), yes(false)});
  }
  SituationOutcome build(Date from, Date to) {
    return StockSituation::build(rt, from, to, journal::MonthFreeze::flags(rt).value_or(journal::MonthFreeze::kOpenFlags));
  }
  // `mrt` record by record: "code qfin medio fifo lifo | qadare adare qdare dare qavere avere".
  std::vector<std::string> valuation() {
    std::vector<std::string> out;
    dbf::WorkArea& t = area("mrt");
    t.setOrder(1);
    auto n = [&](const char* f) { return money(t.number(f)); };
    for (t.goTop(); !t.eof(); t.skip(1))
      out.push_back(t.text("CODICE") + " " + n("QFIN") + " " + n("MEDIO") + " " + n("FIFO") + " " + n("LIFO") + " | " +
                    n("QADARE") + " " + n("ADARE") + " " + n("QDARE") + " " + n("DARE") + " " + n("QAVERE") + " " +
                    n("AVERE"));
    return out;
  }
  // The records of a monthly table of one month: "kind code month dare avere".
  std::vector<std::string> monthly(const char* alias, const char* month) {
    std::vector<std::string> out;
    dbf::WorkArea& t = area(alias);
    t.setOrder(1);
    for (t.goTop(); !t.eof(); t.skip(1))
      if (t.text("MESE") == month)
        out.push_back((t.fieldPos("CONTIP") > 0 ? t.text("CONTIP") : std::string("-")) + " " + trimmed(t.text("CODICE")) +
                      " " + money(t.number("DARE")) + " " + money(t.number("AVERE")));
    return out;
  }
  // A year of two articles: opening stock, purchases and sales over four months.
  void year() {
    opening("ART001", 10, 100);
    purchase(day(2, 10), "000001", "ART001", 20, 300);
    sale(day(3, 5), "000001", "ART001", 25, 500);
    purchase(day(3, 20), "000002", "ART002", 8, 80);
    sale(day(4, 2), "000002", "ART002", 3, 45);
    sale(day(5, 12), "000003", "ART002", 1, 16);
    // A deposit note never enters the situation.
    row(day(2, 11), "CD", "C", "000001", "R", "M", "ART001", 50, 999, 0, "F000002");
  }
};

}  // namespace kob::stock::test
