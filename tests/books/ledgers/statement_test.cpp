// The statement of account and the ledger by counterpart, printed from
// their menu entries: items with the payments that settle them, paid items
// left out on request, opening rows keyed on last year's invoice, receipts
// that settle nothing; the counterpart rows of an account by date or by
// customer.
#include "books/ledgers/statement.h"

#include <gtest/gtest.h>

#include <string>

#include "books/payments/payments_module.h"
#include "controls_fixture.h"

namespace kob::ledgers::test {
namespace {

// Fixture with the payments module and a chart holding a customers account 140101, a suppliers
// account 240101 and a revenue account 400101.
class StatementTest : public ControlsTest {
 protected:
  StatementTest() : ControlsTest({"econto", "mastrc", "mastrct"}, {"econto", "mastrc"}) {
    payments::registerPayments(rt);
    addAccounts({{"140101", "CLIENTI", "1"}, {"240101", "FORNITORI", "2"}, {"400101", "RICAVI", "4"}});
  }
  // A customer or supplier linked to its account of the chart.
  void party(const char* kind, const char* code, const char* name) {
    // Only the first character of `kind` is tested: C links to 140101, and any other kind links to
    // 240101.
    appendAsIs("ana", {{"TIPO", txt(kind)}, {"CODICE", txt(code)}, {"RAGSOC", txt(name)},
                       {"AGGANC", txt(*kind == 'C' ? "140101" : "240101")}});
  }
  // One journal row: letter, party kind, code, debit, credit, and a description that is empty by
  // default.
  struct Line {
    const char* letter;
    const char* kind;
    const char* code;
    double debit, credit;
    const char* descr = "";
  };
  // A document: causal, class, number, date, the referenced document (type,
  // number, date; blank for none) and its rows.
  void document(const char* type, const char* cls, const char* number, Date d, std::initializer_list<Line> lines,
                const char* refType = "", const char* refNumber = "", Date refDate = Date()) {
    // Every row shares the document's date, causal, class, number and reference; only the Line
    // fields differ.
    for (const Line& l : lines)
      appendAsIs("mov", {{"DATA", Value::date(d)},      {"CAUS", txt(type)},        {"CDOC", txt(cls)},
                         {"NDOC", txt(number)},         {"RIGA", txt(l.letter)},    {"CONTIP", txt(l.kind)},
                         {"CODICE", txt(l.code)},       {"DARE", num(l.debit)},     {"AVERE", num(l.credit)},
                         {"DESCR", txt(l.descr)},       {"CDOCUM", txt(refType)},   {"NDOCUM", txt(refNumber)},
                         {"DDOCUM", Value::date(refDate)}});
  }
  // A purchase invoice of supplier 000001 registered as `number`, the
  // supplier's own number "F-12" of 3 February.
  void purchase(const char* number, Date d, double amount) {
    // Credits the supplier's head row and debits cost 500101. The reference has a blank type and
    // carries the supplier's own number, which the statement prints after the date.
    document("A ", "A", number, d,
             {{"A", "F", "000001", 0, amount, "ACQUISTO"}, {"I", "G", "500101", amount, 0, "F000001 ACQUISTO"}}, "",
             "F-12", day(2, 3));
  }
  void payment(const char* number, Date d, double amount, const char* refType, const char* refNumber, Date refDate) {
    // Debits the supplier and credits the bank. The reference (type, number, date) names the
    // invoice the payment settles.
    document("P ", "P", number, d, {{"A", "F", "000001", amount, 0, "PAGAMENTO"}, {"R", "G", "100104", 0, amount}},
             refType, refNumber, refDate);
  }
  // The statement printed from its menu entry into a text file.
  std::string statement(const char* kind, const char* code, const char* openOnly, bool prints = true) {
    areas().closeAll();
    opened.clear();
    // Kind and code, Enter, then S or N for open items only, then F10.
    backend->text(kind);
    backend->text(code);
    backend->key(key::kEnter);
    backend->text(openOnly);
    backend->key(key::kF10);
    // With prints false the entry shows a box instead of a print, and the Enter closes it.
    if (prints)
      chooseTextFile();
    else
      backend->key(key::kEnter);  // the box
    backend->pause(1000);
    backend->key(key::kEsc);
    call("PRG124");
    return shown();
  }
  std::string counterpart(const char* account, const char* kind, const char* totals) {
    areas().closeAll();
    opened.clear();
    backend->text(account);
    // The two fields after the account are accepted as they stand.
    backend->keys({key::kEnter, key::kEnter});
    backend->text(kind);
    // With a blank kind the totals question is never answered. The by-date call passes " " and an
    // empty string for totals.
    if (*kind != ' ') {
      backend->key(key::kEnter);
      backend->text(totals);
    }
    backend->key(key::kF10);
    chooseTextFile();
    backend->pause(1000);
    backend->key(key::kEsc);
    call("PRG125");
    return shown();
  }
  // Every screen snapshot joined, used only in failure messages.
  std::string screens() const {
    std::string all;
    for (const Screen& sc : backend->snapshots) all += sc.dumpText() + "\n";
    return all;
  }
  bool sawText(const std::string& what) const {
    for (const Screen& sc : backend->snapshots)
      if (sc.dumpText().find(what) != std::string::npos) return true;
    return false;
  }
  static size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    // Searching again from at + 1 counts overlapping matches: "aa" in "aaa" counts 2.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

TEST_F(StatementTest, APaidInvoiceIsListedOnlyWhenAllItemsAreAsked) {
  party("F", "000001", "BIANCHI SRL");
  // 1220 is invoiced and fully paid, and 500 is invoiced later. The period balance is 1220 − 1220
  // + 500 = 500.
  purchase("000001", day(2, 5), 1220);
  payment("000002", day(3, 5), 1220, "A ", "000001", day(2, 5));
  purchase("000003", day(4, 5), 500);
  const std::string all = statement("F", "000001", "N");
  ASSERT_FALSE(all.empty()) << screens();
  EXPECT_NE(all.find("ESTRATTO CONTO (F000001) BIANCHI SRL alla data 31/12/2026"), std::string::npos) << all;
  EXPECT_EQ(squeeze(lineWith(all, "05/02/2026")), "A 000001 05/02/2026 F-12 03/02/2026 0,00 1.220,00 ACQUISTO") << all;
  EXPECT_EQ(squeeze(lineWith(all, "PAGAMENTO")), "P 000002 05/03/2026 1.220,00 0,00 PAGAMENTO") << all;
  EXPECT_EQ(squeeze(lineWith(all, "Saldo del periodo")), "Saldo del periodo: 500,00") << all;
  // S keeps only open items: the paid invoice of 5 February and its payment go, the invoice of 5
  // April stays.
  const std::string open = statement("F", "000001", "S");
  EXPECT_EQ(open.find("05/02/2026"), std::string::npos) << open;
  EXPECT_EQ(open.find("PAGAMENTO"), std::string::npos) << open;
  EXPECT_NE(open.find("05/04/2026"), std::string::npos) << open;
  expectSoundBooks();
}

TEST_F(StatementTest, AnOpeningRowCollectsThePaymentsOfItsInvoice) {
  party("F", "000001", "BIANCHI SRL");
  const Date lastYear = Date::fromYmd(kYear - 1, 11, 20);
  // An opening row crediting 800 that refers to last year's invoice A 000077; the next call adds
  // its balancing B row under the same document number.
  document("BA", "P", "000001", day(1, 1), {{"L", "F", "000001", 0, 800, "APERTURA"}}, "A ", "000077", lastYear);
  document("BA", "P", "000001", day(1, 1), {{"B", "G", "900101", 800, 0, "APERTURA"}});
  // The payment refers to the same invoice, so it is listed with the opening row. 800 − 300 gives
  // the 500,00 on its line.
  payment("000005", day(2, 10), 300, "A ", "000077", lastYear);
  const std::string text = statement("F", "000001", "N");
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(squeeze(lineWith(text, "APERTURA")), "BA 000001 01/01/2026 000077 20/11/2025 0,00 800,00 APERTURA") << text;
  EXPECT_EQ(squeeze(lineWith(text, "PAGAMENTO")), "P 000005 10/02/2026 300,00 500,00 PAGAMENTO") << text;
  EXPECT_EQ(count(text, "APERTURA"), 1u) << text;  // the opening row itself is no payment
}

TEST_F(StatementTest, AnUnallocatedReceiptIsNoItem) {
  party("C", "000001", "ROSSI SPA");
  // A sale of 1000, a receipt of 100 with no reference, and a 50 debit with no reference. The
  // balance 1000 + 50 = 1050 leaves the unreferenced receipt out.
  document("V ", "V", "000001", day(2, 1), {{"A", "C", "000001", 1000, 0, "VENDITA"}, {"J", "G", "400101", 0, 1000, "C000001"}});
  document("P ", "P", "000002", day(3, 1), {{"A", "C", "000001", 0, 100, "ACCONTO"}, {"R", "G", "100104", 100, 0}});
  document("P ", "P", "000003", day(3, 2), {{"A", "C", "000001", 50, 0, "SPESE"}, {"R", "G", "100104", 0, 50}});
  const std::string text = statement("C", "000001", "N");
  ASSERT_FALSE(text.empty()) << screens();
  EXPECT_EQ(text.find("ACCONTO"), std::string::npos) << text;
  EXPECT_EQ(squeeze(lineWith(text, "SPESE")), "P 000003 02/03/2026 0,00 50,00 SPESE") << text;
  EXPECT_EQ(squeeze(lineWith(text, "Saldo del periodo")), "Saldo del periodo: 1.050,00") << text;
}

TEST_F(StatementTest, NothingToListSaysSo) {
  party("C", "000001", "ROSSI SPA");
  // No print is chosen: the box saying nothing matches is closed with Enter, and the text stays
  // empty.
  EXPECT_TRUE(statement("C", "000001", "N", false).empty());
  EXPECT_TRUE(sawText("Nessun movimento soddisfa i criteri impostati"));
}

TEST_F(StatementTest, ItemKeysAndTheSupplierReference) {
  purchase("000001", day(2, 5), 100);
  document("BA", "P", "000001", day(1, 1), {{"L", "F", "000001", 0, 800}}, "A ", "000077", Date::fromYmd(kYear - 1, 11, 20));
  dbf::WorkArea& mov = area("mov");
  mov.setOrder(0);
  mov.goTop();
  // The key is causal, number, date as YYYYMMDD, then kind and code: "A " + "000001" + "20260205"
  // + "F000001".
  EXPECT_EQ(itemKeyOf(mov), "A 00000120260205F000001");
  mov.goBottom();
  // The opening row is keyed on its referenced invoice, A 000077 of 20 November of the previous
  // year, not on its own document.
  EXPECT_EQ(itemKeyOf(mov), "A 00007720251120F000001");
  mov.goTop();
  // Looked up by causal, number and date. An unknown number gives "". The current record is still
  // 1 afterwards.
  EXPECT_EQ(call("GETRIFDOCFORN", {txt("A 00000120260205")}).textCopy(), "Rif.   F-12   del 03/02/2026");
  EXPECT_EQ(call("GETRIFDOCFORN", {txt("A 00000920260205")}).textCopy(), "");
  EXPECT_EQ(mov.recno(), 1u);
}

TEST_F(StatementTest, ACounterpartReportGroupedByCustomerHasOneBlockEach) {
  party("C", "000001", "ROSSI SPA");
  party("C", "000002", "VERDI SNC");
  // VERDI's sales of 1 and 3 February surround ROSSI's of 2 February. Grouping by customer must
  // still give one block each.
  document("V ", "V", "000001", day(2, 1), {{"A", "C", "000002", 200, 0}, {"J", "G", "400101", 0, 200, "C000002 VENDITA"}});
  document("V ", "V", "000002", day(2, 2), {{"A", "C", "000001", 300, 0}, {"J", "G", "400101", 0, 300, "C000001 VENDITA"}});
  document("V ", "V", "000003", day(2, 3), {{"A", "C", "000002", 50, 0}, {"J", "G", "400101", 0, 50, "C000002 VENDITA"}});
  const std::string text = counterpart("400101", "C", "N");
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.find("Contropartite: solo tipo C"), std::string::npos) << text;
  EXPECT_EQ(count(text, "Totali :"), 2u) << text;
  const size_t rossi = text.find("ROSSI SPA"), verdi = text.find("VERDI SNC");
  ASSERT_NE(rossi, std::string::npos);
  ASSERT_NE(verdi, std::string::npos);
  EXPECT_LT(rossi, verdi) << text;  // customer code order
  // The running total for VERDI reaches −200 − 50 = −250.
  EXPECT_EQ(squeeze(lineWith(text, "000003")), "03/02/2026 V 000003 50,00 -250,00 VERDI SNC") << text;
  // 200 + 300 + 50 = 550.
  EXPECT_EQ(squeeze(lineWith(text, "Totali generali")), "Totali generali : 550,00 -550,00") << text;
  // S prints the totals only, one line per customer.
  const std::string totals = counterpart("400101", "C", "S");
  EXPECT_EQ(squeeze(lineWith(totals, "C000002")), "C000002 VERDI SNC 250,00 -250,00") << totals;
  const std::string byDate = counterpart("400101", " ", "");
  EXPECT_EQ(count(byDate, "Totali :"), 0u) << byDate;
  EXPECT_NE(byDate.find("Contropartite: TUTTE"), std::string::npos) << byDate;
  expectSoundBooks();
}

}  // namespace
}  // namespace kob::ledgers::test
