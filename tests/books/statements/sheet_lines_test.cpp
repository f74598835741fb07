// The lines of a balance-sheet section from excess records: the net line of
// an account with excesses on two sub-accounts, the ledger grouping, the
// balancing lines, and the same by ledger.
#include "books/statements/sheet_lines.h"

#include <gtest/gtest.h>

#include <map>

namespace kob::statements::test {
namespace {

// Chart callbacks over a fixed table of twelve codes, each padded to six characters: two-character
// groups, four-character ledgers and six-character accounts, of types "1" to "3". A code outside
// the table gets an empty type and an empty name.
SheetChart chart() {
  // Static, so the captureless lambdas below can reach it and it is built only once across calls.
  static const std::map<std::string, std::pair<std::string, std::string>> accounts = {
      {"10    ", {"1", "DISPONIBILITA"}}, {"1001  ", {"1", "CASSA E BANCHE"}}, {"100101", {"1", "CASSA"}},
      {"100104", {"1", "BANCA"}},         {"1002  ", {"1", "TITOLI"}},         {"100201", {"1", "AZIONI"}},
      {"16    ", {"2", "PATRIMONIO"}},    {"1602  ", {"2", "CAPITALE"}},       {"160201", {"2", "CAPITALE SOCIALE"}},
      {"30    ", {"3", "COSTI"}},         {"3001  ", {"3", "ACQUISTI"}},       {"300101", {"3", "MERCI"}}};
  SheetChart c;
  c.type = [](const std::string& code) {
    auto it = accounts.find(code);
    return it == accounts.end() ? std::string() : it->second.first;
  };
  c.name = [](const std::string& code) {
    auto it = accounts.find(code);
    return it == accounts.end() ? std::string() : it->second.second;
  };
  return c;
}

// Turns a section into comparable strings. Headings become "code|name", and every other kind adds
// "|debit|credit". Blank lines are dropped, so the expectations ignore spacing.
std::vector<std::string> texts(const Section& s) {
  std::vector<std::string> out;
  for (const SheetLine& l : s.lines) {
    if (l.kind == SheetLine::Kind::blank) continue;
    std::string t = l.code + "|" + l.name;
    if (l.kind != SheetLine::Kind::heading) t += "|" + std::to_string(l.debit()) + "|" + std::to_string(l.credit());
    out.push_back(t);
  }
  return out;
}

TEST(SheetLines, SectionsByAccountAndByLedger) {
  // cash 3,000 on sub-account A and 1,000 in credit on B; bank 500; shares
  // 1,500; capital 4,000 in credit: assets exceed liabilities by 1,000.
  const std::vector<ExcessRecord> records = {{"100101", "A     ", 300000, 0},
                                             {"100101", "B     ", 0, 100000},
                                             {"100104", "      ", 50000, 0},
                                             {"100201", "      ", 150000, 0},
                                             {"160201", "      ", 0, 400000},
                                             {"300101", "      ", 70000, 0}};
  // One run over the same records: its label for failure messages, the grouping and the lines
  // expected.
  struct Case {
    const char* what;
    bool byLedger;
    std::vector<std::string> expected;
  };
  // By account, accounts sit under their ledger with the last two digits of their code, and each
  // ledger closes with "Totale mastro". By ledger, ledgers sit under their group and close with
  // "Totale Gruppo". CASSA shows 200000, the debit 300000 of sub-account A less the credit 100000
  // of B. MERCI, of type "3", is absent.
  for (const Case& c : std::vector<Case>{
           {"by account",
            false,
            {"1001|CASSA E BANCHE", "01|CASSA|200000|0", "04|BANCA|50000|0", "    Totale mastro :||250000|0",
             "1002|TITOLI", "01|AZIONI|150000|0", "    Totale mastro :||150000|0", "1602|CAPITALE",
             "01|CAPITALE SOCIALE|0|400000", "    Totale mastro :||0|400000", "Totali parziali :||400000|400000",
             "Totali a pareggio:||400000|400000"}},
           {"by ledger",
            true,
            {"10|DISPONIBILITA", "01|CASSA E BANCHE|250000|0", "02|TITOLI|150000|0", " Totale Gruppo :||400000|0",
             "16|PATRIMONIO", "02|CAPITALE|0|400000", " Totale Gruppo :||0|400000",
             "Totali parziali :||400000|400000", "Totali a pareggio:||400000|400000"}}}) {
    SheetChoice choice;
    choice.byLedger = c.byLedger;
    Section s = sheetSection(records, chart(), choice);
    // closeSection appends the closing lines. The partial totals match at 400000, so no
    // "Quadratura" line appears before the final totals.
    closeSection(s);
    EXPECT_EQ(texts(s), c.expected) << c.what;
  }
}

TEST(SheetLines, AnExcessOfAssetsBalancesInTheCreditColumn) {
  const std::vector<ExcessRecord> records = {{"100101", "", 500000, 0}, {"160201", "", 0, 400000}};
  Section s = sheetSection(records, chart(), SheetChoice{});
  // quadra() is already known before closing. It is the debit total less the credit total: 500000
  // - 400000 = 100000.
  EXPECT_EQ(s.quadra(), 100000);
  closeSection(s);
  const std::vector<std::string> t = texts(s);
  ASSERT_GE(t.size(), 3u);
  // After closing, the difference goes to the lighter column, so the final totals read 500000 on
  // both sides.
  EXPECT_EQ(t[t.size() - 3], "Totali parziali :||500000|400000");
  EXPECT_EQ(t[t.size() - 2], "Quadratura :||0|100000");
  EXPECT_EQ(t[t.size() - 1], "Totali a pareggio:||500000|500000");
  // The other way round the difference goes to the debit column.
  Section other = sheetSection({{"100101", "", 100000, 0}, {"160201", "", 0, 400000}}, chart(), SheetChoice{});
  closeSection(other);
  // Here 100000 in debit against 400000 in credit puts 300000 in the debit column.
  EXPECT_EQ(texts(other)[texts(other).size() - 2], "Quadratura :||300000|0");
}

TEST(SheetLines, ZeroExcessAndOtherTypesStayOut) {
  const std::vector<ExcessRecord> records = {{"100101", "", 0, 0}, {"300101", "", 7000, 0}};
  // With the default choice the zero CASSA record is left out and 300101 is of type "3", so
  // nothing remains, not even a heading.
  EXPECT_TRUE(sheetSection(records, chart(), SheetChoice{}).lines.empty());
  SheetChoice all;
  all.zeroToo = true;
  // With zeroToo the zero record yields its line, its ledger heading and its total. No closing
  // lines appear, since closeSection is not called here.
  EXPECT_EQ(texts(sheetSection(records, chart(), all)),
            (std::vector<std::string>{"1001|CASSA E BANCHE", "01|CASSA|0|0", "    Totale mastro :||0|0"}));
  SheetChoice income;
  // Types "34" admit the type-3 account, whose 7000 shows as the debit of the first totals entry.
  income.types = "34";
  EXPECT_EQ(sheetSection(records, chart(), income).totals[0].debit, 7000);
}

}  // namespace
}  // namespace kob::statements::test
