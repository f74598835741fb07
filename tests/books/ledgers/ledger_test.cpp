// The ledgers, checked by hand on printed text files: the carry forward
// from a mid-year date, the rows left out by letter and class and by the
// class filter, the messages of accounts without rows, the compensated
// ledger of a customer and its supplier twin, and the multiple ledger that
// prints only the accounts with rows into one file.
#include <gtest/gtest.h>

#include "books/balance/balance_module.h"
#include "books/common/year_folder.h"
#include "books/ledgers/account_names.h"
#include "books/ledgers/ledger.h"
#include "books/ledgers/ledger_history.h"
#include "books/ledgers/ledger_prints.h"
#include "books/ledgers/ledgers_module.h"
#include "platform/os/desktop.h"
#include "tests/books/journal/journal_fixture.h"
#include "tools/rescomp/layout_source.h"
#include "vorlan/report/report_functions.h"

namespace kob::ledgers::test {
namespace {

namespace fs = std::filesystem;
using journal::test::JournalTest;

std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class LedgerTest : public JournalTest {
 protected:
  LedgerTest() {
    report::registerReportFunctions(rt);
    registerLedgers(rt);
    balance::registerBalance(rt);
    rt.service<os::Desktop>().setOpener([](const std::string&, std::string&) { return true; });
    rescomp::ContainerWriter writer("KOB", "1.0");
    for (const auto& e : fs::directory_iterator(KOB_SOURCE_DIR "/resources/tables"))
      if (e.path().extension() == ".tab")
        writer.add("f" + e.path().stem().string(), rescomp::TableSource::compile(readText(e.path()), e.path().string()),
                   e.path().string());
    const fs::path p = fs::path(KOB_SOURCE_DIR "/resources/layouts/mastrin.lay");
    writer.add("smastrin", rescomp::LayoutSource::compile(readText(p), p.string()), p.string());
    container = writer.finish();
    EXPECT_TRUE(rt.service<res::ResourceFile>().start(rt, container, "KOB", "", "1.0"));
  }
  void SetUp() override { ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7pdc\xA7" "ana\xA7mov")})); }

  void row(Date d, const char* type, const char* cls, const char* letter, const char* kind, const char* code,
           double debit, double credit, const char* descr = "") {
    dbf::WorkArea& m = area("mov");
    ASSERT_TRUE(m.append(false));
    auto put = [&](const char* f, const Value& v) { m.put(m.fieldPos(f) - 1, v); };
    put("DATA", Value::date(d));
    put("CAUS", txt(type));
    put("CDOC", txt(cls));
    put("NDOC", txt("000001"));
    put("RIGA", txt(letter));
    put("CONTIP", txt(kind));
    put("CODICE", txt(code));
    put("DARE", num(debit));
    put("AVERE", num(credit));
    put("DESCR", txt(descr));
    ASSERT_TRUE(m.commit());
  }
  void party(const char* kind, const char* code, const char* name, const char* vat) {
    dbf::WorkArea& a = area("ana");
    ASSERT_TRUE(a.append(false));
    a.put(a.fieldPos("TIPO") - 1, txt(kind));
    a.put(a.fieldPos("CODICE") - 1, txt(code));
    a.put(a.fieldPos("RAGSOC") - 1, txt(name));
    a.put(a.fieldPos("PARIVA") - 1, txt(vat));
    ASSERT_TRUE(a.commit());
  }
  // The ledger printed into a text file; its text ("" when nothing printed).
  std::string printed(const std::string& account, Date from, bool carry, const std::string& filter = "N") {
    const fs::path out = fs::path(dir) / "mastrino";
    fs::remove(out.string() + ".txt");
    PrivateScope scope(rt);
    scope.declare("FILENAME", txt(out.string()));
    scope.declare("ADATA", Value::date(day(12, 31)));
    LedgerRequest r;
    r.account = account;
    r.from = from;
    r.to = day(12, 31);
    r.device = txt("txt");
    r.print = true;
    r.carry = carry;
    r.filter = filter;
    if (!Ledger(rt).run(r)) return "";
    report::PrintRequest closing;
    closing.device = txt("txt");
    closing.file = out.string();
    EXPECT_EQ(report::dataPrint(rt, closing), 0);
    return readText(out.string() + ".txt");
  }
  // The amounts of the line that starts with `label` (after trimming), as printed.
  static std::string lineWith(const std::string& text, const std::string& label) {
    std::istringstream in(text);
    std::string l, found;
    while (std::getline(in, l))
      if (l.find(label) != std::string::npos) found = l;
    return found;
  }
  static std::string squeeze(std::string s) {
    std::string out;
    for (char c : s)
      if (c == '\r') continue;
      else if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  }

  std::string container;
};

TEST_F(LedgerTest, CarryForwardFromMidYear) {
  row(day(1, 10), "P ", "P", "A", "G", "100104", 100.00, 0, "PRIMA");
  row(day(2, 5), "P ", "P", "A", "G", "100104", 0, 30.00, "SECONDA");
  row(day(3, 1), "P ", "P", "A", "G", "100104", 50.00, 0, "TERZA");
  row(day(4, 20), "P ", "P", "A", "G", "100104", 0, 20.25, "QUARTA");
  // carry 100.00 / 30.00; period 50.00 / 20.25; final 70.00 + 50.00 - 20.25 = 99.75
  const std::string text = printed("G100104", day(3, 1), true);
  EXPECT_EQ(squeeze(lineWith(text, "Riporto :")), "Riporto : 100,00 30,00 70,00") << text;
  EXPECT_EQ(squeeze(lineWith(text, "Totali :")), "Totali : 150,00 50,25 99,75") << text;
  EXPECT_EQ(squeeze(lineWith(text, "TERZA")), "01/03/2026 P 000001 50,00 120,00 TERZA") << text;
  EXPECT_EQ(squeeze(lineWith(text, "QUARTA")), "20/04/2026 P 000001 20,25 99,75 QUARTA") << text;
  EXPECT_EQ(lineWith(text, "PRIMA"), "");
  // From 1 January the carried figures are 0.
  const std::string all = printed("G100104", day(1, 1), true);
  EXPECT_EQ(squeeze(lineWith(all, "Totali :")), "Totali : 150,00 50,25 99,75") << all;
  EXPECT_EQ(squeeze(lineWith(all, "PRIMA")), "10/01/2026 P 000001 100,00 100,00 PRIMA") << all;
}

TEST_F(LedgerTest, RowsLeftOutByLetterClassAndFilter) {
  row(day(3, 1), "V ", "V", "A", "G", "100104", 10.00, 0, "VENDITA");
  row(day(3, 2), "P ", "P", "A", "G", "100104", 20.00, 0, "PRIMANOTA");
  row(day(3, 3), "AP", "P", "L", "G", "100104", 40.00, 0, "MEMORIA");
  row(day(3, 4), "S ", "S", "A", "G", "100104", 80.00, 0, "TRASPORTO");
  struct Case {
    const char* filter;
    const char* totals;
  };
  const Case cases[] = {{"N", "Totali : 30,00 30,00"}, {"V", "Totali : 10,00 10,00"}, {"P", "Totali : 20,00 20,00"}};
  for (const Case& c : cases) {
    const std::string text = printed("G100104", day(1, 1), false, c.filter);
    EXPECT_EQ(squeeze(lineWith(text, "Totali :")), c.totals) << c.filter << "\n" << text;
    EXPECT_EQ(lineWith(text, "MEMORIA"), "");
    EXPECT_EQ(lineWith(text, "TRASPORTO"), "");
  }
  // An account normalised to 6 digits; rows only of class "S" or "L" in the period.
  EXPECT_EQ(Ledger::normalise("G1234"), "G001234");
  row(day(5, 1), "S ", "S", "A", "G", "200200", 5.00, 0);
  backend->key(key::kEnter);
  PrivateScope scope(rt);
  scope.declare("ADATA", Value::date(day(12, 31)));
  EXPECT_FALSE(ok("MASTRINO", {txt("G200200")}));
  EXPECT_TRUE(sawText("Conto G200200 non movimentato nel periodo richiesto"));
  backend->key(key::kEnter);
  EXPECT_FALSE(ok("MASTRINO", {txt("G300300")}));
  EXPECT_TRUE(sawText("Conto G300300 mai movimentato"));
}

// A customer whose supplier twin has rows before the from-date: the carry
// sums both accounts.
TEST_F(LedgerTest, CompensatedLedgerCarriesBothAccounts) {
  party("C", "000001", "ROSSI SPA", "01234567890");
  party("F", "000007", "ROSSI SPA", "01234567890");
  row(day(1, 15), "V ", "V", "A", "C", "000001", 122.00, 0, "FATTURA");
  row(day(2, 10), "A ", "A", "A", "F", "000007", 0, 61.00, "ACQUISTO");
  row(day(4, 2), "P ", "P", "A", "C", "000001", 0, 100.00, "INCASSO");
  row(day(4, 9), "P ", "P", "A", "F", "000007", 61.00, 0, "PAGAMENTO");
  const fs::path out = fs::path(dir) / "comp";
  ASSERT_TRUE(compensatedLedger(rt, "C1", "F7", day(3, 1), day(12, 31), txt("txt"), out.string()));
  const std::string text = readText(out.string() + ".txt");
  // carry 122.00 / 61.00; period 61.00 / 100.00: 183.00 / 161.00, balance 22.00
  EXPECT_EQ(squeeze(lineWith(text, "Totali :")), "Totali : 183,00 161,00 22,00") << text;
  EXPECT_EQ(squeeze(lineWith(text, "INCASSO")), "02/04/2026 P 000001 100,00 -39,00 INCASSO") << text;
  EXPECT_EQ(squeeze(lineWith(text, "PAGAMENTO")), "09/04/2026 P 000001 61,00 22,00 PAGAMENTO") << text;
  EXPECT_TRUE(area("mov").fieldPos("DATA") > 0);  // the real journal is open again
  EXPECT_EQ(accountName(rt, "F", "000007"), "ROSSI SPA");
  EXPECT_EQ(accountName(rt, "F", "000099"), kUnknownAccount);
}

TEST_F(LedgerTest, MultipleLedgerPrintsOnlyAccountsWithRows) {
  for (const char* code : {"000001", "000002", "000003"}) party("C", code, "CLIENTE", "");
  row(day(3, 1), "V ", "V", "A", "C", "000001", 10.00, 0);
  row(day(3, 2), "V ", "V", "A", "C", "000003", 30.00, 0);
  const fs::path out = fs::path(dir) / "multiplo";
  MultipleRequest r;
  r.kind = 'C';
  r.fromCode = "1";
  r.toCode = "3";
  r.from = day(1, 1);
  r.to = day(12, 31);
  r.device = txt("txt");
  r.file = out.string();
  EXPECT_EQ(multipleLedger(rt, r), 2);
  const std::string text = readText(out.string() + ".txt");
  EXPECT_NE(text.find("Conto : C000001"), std::string::npos) << text;
  EXPECT_NE(text.find("Conto : C000003"), std::string::npos) << text;
  EXPECT_EQ(text.find("Conto : C000002"), std::string::npos) << text;
}

// The history over two year folders of the same company: the rows of both
// years in one ledger, the balance running on from one year to the next.
TEST_F(LedgerTest, HistoryOverTwoYears) {
  areas().closeAll();
  const fs::path root = fs::path(dir) / "dati";
  for (int y : {2025, 2026}) {
    fs::create_directories(root / std::to_string(y) / "az.001");
    rt.settings().defaultPath = (root / std::to_string(y) / "az.001").string();
    ASSERT_TRUE(ok("NETAPRFILE", {txt("mov")}));
    const Date d = Date::fromYmd(y, 6, 30);
    row(d, "P ", "P", "A", "G", "100104", y == 2025 ? 40.00 : 5.00, 0, y == 2025 ? "VECCHIO" : "NUOVO");
    row(d, "P ", "P", "A", "G", "160201", 0, 1.00, "ALTRO");
    areas().closeAll();
  }
  ASSERT_TRUE(ok("NETAPRFILE", {txt("mov")}));
  EXPECT_FALSE(common::yearFolder(rt, 2025).empty());
  EXPECT_TRUE(common::yearFolder(rt, 2024).empty());
  const fs::path out = fs::path(dir) / "storico";
  PrivateScope scope(rt);
  scope.declare("FILENAME", txt(out.string()));
  HistoryRequest r;
  r.account = "G100104";
  r.fromYear = 2025;
  r.toYear = 2026;
  r.device = txt("txt");
  r.print = true;
  ASSERT_TRUE(historyLedger(rt, r));
  report::PrintRequest closing;
  closing.device = txt("txt");
  closing.file = out.string();
  EXPECT_EQ(report::dataPrint(rt, closing), 0);
  const std::string text = readText(out.string() + ".txt");
  EXPECT_EQ(squeeze(lineWith(text, "VECCHIO")), "30/06/2025 P 000001 40,00 40,00 VECCHIO") << text;
  EXPECT_EQ(squeeze(lineWith(text, "NUOVO")), "30/06/2026 P 000001 5,00 45,00 NUOVO") << text;
  EXPECT_EQ(lineWith(text, "ALTRO"), "");
  ASSERT_NE(areas().find("mov"), nullptr);  // the current journal again
  backend->key(key::kEnter);
  r.fromYear = 2024;
  EXPECT_FALSE(historyLedger(rt, r));
  EXPECT_TRUE(sawText("Archivi dell'esercizio 2024 non trovati."));
}

}  // namespace
}  // namespace kob::ledgers::test
