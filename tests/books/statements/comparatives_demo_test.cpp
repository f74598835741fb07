// The balance sheet compared with the previous year on the demo company,
// whose 2024 is closed: the previous year's trial balance built with the
// closing entries ("includo BC: S") still gives the balances before the
// closing, built again from 2024's journal, the heading says so, and 2024's
// own table is left as the user built it; a table built without the closing
// is printed as it is, the heading saying when it was built.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "books/common/book_check.h"
#include "tests/books/statements/demo_company_fixture.h"

namespace kob::statements::test {
namespace {

class ComparativesDemoTest : public DemoCompanyTest {
 protected:
  void toYear(int y) {
    areas().closeAll();
    rt.settings().defaultPath = root + "/dati/" + std::to_string(y) + "/demo.001";
    rt.service<Variables>().setPublic("CODAN", txt(std::to_string(y)));
  }
  // The year's trial balance built in `mode`; its "G" balances netted per
  // account (debit less credit, cents), the tables closed.
  std::map<std::string, int64_t> built(int y, const char* mode) {
    toYear(y);
    std::map<std::string, int64_t> out;
    EXPECT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7pdc\xA7mov\xA7" "ana\xA7*prg")}));
    EXPECT_TRUE(build(Date::fromYmd(y, 1, 1), Date::fromYmd(y, 12, 31), mode));
    dbf::WorkArea& prs = area("prs");
    for (prs.goTop(); !prs.eof(); prs.skip(1))
      if (prs.text("CONTIP") == "G")
        out[prs.text("CODICE")] += (Cents::of(prs.number("EDARE")) - Cents::of(prs.number("EAVERE"))).count();
    areas().closeAll();
    return out;
  }
  static int64_t amountAt(const std::string& line, size_t from) {
    if (line.size() <= from) return 0;
    std::string digits;
    bool negative = false;
    for (char c : line.substr(from, 18))
      if (c >= '0' && c <= '9') digits += c;
      else if (c == '-') negative = true;
    return digits.empty() ? 0 : (negative ? -1 : 1) * std::stoll(digits);
  }
  // The previous year's column of each account line of a printed section:
  // account code -> debit less credit (cents).
  static std::map<std::string, int64_t> previousColumn(const std::string& text) {
    std::map<std::string, int64_t> out;
    std::istringstream in(text);
    std::string l, ledger;
    while (std::getline(in, l)) {
      const size_t digits = l.find_first_not_of("0123456789");
      if (digits == 4) ledger = l.substr(0, 4);
      if (digits != 2 || ledger.empty() || l.find("Totale") != std::string::npos) continue;
      out[ledger + l.substr(0, 2)] += amountAt(l, 69) - amountAt(l, 87);
    }
    return out;
  }
  // The checker over both years of the demo copy.
  void expectSoundDemoBooks() {
    files::FileSystem fs;
    for (int y : {2024, 2025}) {
      const books::BookReport r = books::BookCheck::run(fs, root + "/dati/" + std::to_string(y) + "/demo.001", "001", y);
      EXPECT_TRUE(r.problem.empty()) << r.problem;
      for (const std::string& v : r.violations) ADD_FAILURE() << y << ": " << v;
    }
  }
  std::string fileBytes(int y) { return readText(root + "/dati/" + std::to_string(y) + "/demo.001/prs001.dbf"); }
};

TEST_F(ComparativesDemoTest, APreviousYearBuiltWithItsClosingShowsTheBalancesBeforeIt) {
  std::string problem;
  ASSERT_TRUE(openDemo(problem)) << problem;
  const std::map<std::string, int64_t> before = built(2024, "N");
  const std::map<std::string, int64_t> closed = built(2024, "S");
  size_t moved = 0;
  for (const auto& [code, cents] : before) moved += cents != 0;
  ASSERT_GT(moved, 5u);
  for (const auto& [code, cents] : closed) EXPECT_EQ(cents, 0) << code;  // what the columns showed
  const std::string stored = fileBytes(2024);
  built(2025, "N");
  toYear(2025);
  chooseTextFile();
  call("PRG23131");
  const std::vector<std::string> t = shownTexts();
  ASSERT_EQ(t.size(), 2u);
  for (const std::string& section : t)
    EXPECT_NE(section.find("Anno precedente: saldi ricalcolati dai movimenti, chiusura esclusa (la situazione del " +
                           Date::today().format("dd/mm/yyyy")),
              std::string::npos)
        << section;
  std::map<std::string, int64_t> printed = previousColumn(t[0]);
  for (const auto& [code, cents] : previousColumn(t[1])) printed[code] += cents;
  size_t compared = 0;
  for (const auto& [code, cents] : before) {
    if (cents == 0 || trimmed(code).size() != 6) continue;
    EXPECT_EQ(printed[code], cents) << code;
    ++compared;
  }
  EXPECT_EQ(compared, moved);
  for (const auto& [code, cents] : printed) EXPECT_EQ(before.count(code) ? before.at(code) : 0, cents) << code;
  EXPECT_EQ(fileBytes(2024), stored);  // 2024's own table as the user built it
  expectSoundDemoBooks();
}

TEST_F(ComparativesDemoTest, ATableBuiltWithoutTheClosingIsPrintedAsBuilt) {
  std::string problem;
  ASSERT_TRUE(openDemo(problem)) << problem;
  const std::map<std::string, int64_t> before = built(2024, "N");
  built(2025, "N");
  toYear(2025);
  chooseTextFile();
  call("PRG23131");
  const std::vector<std::string> t = shownTexts();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_NE(t[0].find("Anno precedente: situazione contabile elaborata il " + Date::today().format("dd/mm/yyyy") +
                      " alle "),
            std::string::npos)
      << t[0];
  EXPECT_NE(t[0].find(", chiusura esclusa"), std::string::npos) << t[0];
  const std::map<std::string, int64_t> printed = previousColumn(t[0]);
  ASSERT_FALSE(printed.empty());
  for (const auto& [code, cents] : printed) EXPECT_EQ(before.count(code) ? before.at(code) : 0, cents) << code;
}

}  // namespace
}  // namespace kob::statements::test
