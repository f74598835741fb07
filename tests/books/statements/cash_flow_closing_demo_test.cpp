// The control print of the cash flow over the demo company's year, printed
// from its menu entry before and after the year is closed by the year-end
// code (the result posted, every month frozen, the closing written): each
// cash account ends on the same balance, equal to its movements of the year
// in the journal, its lines are the same, and the closing documents' rows
// are not among them.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <sstream>

#include "books/common/book_check.h"
#include "books/journal/document_types.h"
#include "books/journal/month_freeze.h"
#include "books/statements/cash_flow.h"
#include "books/yearend/adjusting.h"
#include "books/yearend/closing.h"
#include "books/yearend/yearend_module.h"
#include "platform/core/text.h"
#include "tests/books/statements/demo_company_fixture.h"
#include "vorlan/data/table_definition.h"
#include "vorlan/data/table_open.h"

namespace kob::statements::test {
namespace {

// The closing documents of 31 December, which move no money.
bool closingType(const std::string& type) { return type == "BC" || type == "WC" || type == "W "; }

// One cash account as the control print shows it: its lines (the columns
// from the date to the running balance) and its totals.
struct PrintedAccount {
  std::vector<std::string> lines;
  std::string totals;
};

// The amount printed in columns [from, from + 20) of `line`, blank as zero.
Cents amountAt(const std::string& line, size_t from) {
  const std::string field = from < line.size() ? trimmed(line.substr(from, 20)) : "";
  std::string plain;
  for (char c : field)
    if (c == ',') plain += '.';
    else if (c != '.') plain += c;
  return plain.empty() ? Cents() : Cents::of(std::stod(plain));
}

class CashFlowClosingDemoTest : public DemoCompanyTest {
 protected:
  CashFlowClosingDemoTest() {
    yearend::registerYearEnd(rt);
    container = data::test::tablesContainer({"cflow", "sflow"});
    EXPECT_TRUE(rt.service<res::ResourceFile>().start(rt, container, "KOB", "", "1.0"));
    rt.service<forms::FormCatalog>().add(kob::testing::resourceForm("dadtadt"));
  }
  // The cash accounts of the chart (CFLOW "S"); the demo's cash and bank
  // accounts marked so first when none is.
  std::vector<std::string> cashAccountCodes() {
    EXPECT_TRUE(ok("NETAPRFILE", {txt("pdc")}));
    dbf::WorkArea& pdc = area("pdc");
    std::vector<std::string> cash = cashAccounts(pdc);
    if (cash.empty())
      for (pdc.goTop(); !pdc.eof(); pdc.skip(1)) {
        const std::string code = pdc.text("CODICE");
        if (trimmed(code).size() != 6 || !(code.starts_with("1601") || code.starts_with("1602"))) continue;
        EXPECT_TRUE(pdc.lockRecord(pdc.recno(), false));
        pdc.put("CFLOW", txt("S"));
        EXPECT_TRUE(pdc.commit());
        pdc.unlock(0);
        cash.push_back(code);
      }
    areas().closeAll();
    return cash;
  }
  // "Stampa di controllo" over the whole year into a text file: its
  // accounts by code.
  std::map<std::string, PrintedAccount> controlPrint() {
    opened.clear();
    backend->key(key::kF10);  // the whole year
    chooseTextFile();
    backend->pause(1000);  // the print polls the keyboard
    backend->key(key::kEsc);
    call("CTRLCASHFLOW");
    areas().closeAll();
    std::map<std::string, PrintedAccount> out;
    if (opened.size() != 1) {
      ADD_FAILURE() << "printed " << opened.size() << " files";
      return out;
    }
    std::istringstream in(readText(opened[0]));
    std::string line, account;
    while (std::getline(in, line)) {
      if (const size_t at = line.find("Conto : "); at != std::string::npos) {
        account = line.substr(at + 8, 6);
      } else if (!account.empty() && line.find("Totali :") != std::string::npos) {
        out[account].totals = line;
        account.clear();
      } else if (!account.empty() && line.size() > 61 && !trimmed(line.substr(0, 81)).empty() &&
                 line.find("Data : ") == std::string::npos && line.find("Documento") == std::string::npos &&
                 line.find("-----") == std::string::npos) {
        out[account].lines.push_back(line.substr(0, 81));
      }
    }
    return out;
  }
  // The account's movements of the year as the journal holds them: its rows
  // of journal, sales and purchase documents other than the closing, not
  // VAT-ledger, balance or open-item rows.
  Cents movements(const std::string& code) {
    EXPECT_TRUE(ok("NETAPRFILE", {txt("mov")}));
    dbf::WorkArea& mov = area("mov");
    Cents total;
    for (mov.setOrder(0), mov.goTop(); !mov.eof(); mov.skip(1)) {
      const std::string cls = mov.text("CDOC"), letter = mov.text("RIGA");
      if (mov.text("CONTIP") == "G" && mov.text("CODICE") == code && (cls == "A" || cls == "V" || cls == "P") &&
          letter.size() == 1 && std::string("BDHPL").find(letter) == std::string::npos && !closingType(mov.text("CAUS")))
        total += Cents::of(mov.number("DARE")) - Cents::of(mov.number("AVERE"));
    }
    areas().closeAll();
    return total;
  }
  // Whether the journal holds a row of a closing document.
  bool closed() {
    EXPECT_TRUE(ok("NETAPRFILE", {txt("mov")}));
    dbf::WorkArea& mov = area("mov");
    bool found = false;
    for (mov.goTop(); !mov.eof() && !found; mov.skip(1)) found = mov.text("CAUS") == "BC";
    areas().closeAll();
    return found;
  }
  // Every month frozen by the freeze itself, its flags set.
  void freezeYear() {
    ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7pdc\xA7mov\xA7*prg")}));
    dbf::WorkArea& tabe = area("tabe");
    dbf::WorkArea& prg = area("prg");
    areas().select(tabe.number());
    ASSERT_TRUE(journal::MonthFreeze::ensureFlags(rt));
    for (int m = 1; m <= 12; ++m) {
      areas().select(prg.number());
      const common::Outcome out = journal::MonthFreeze::freeze(rt, zeroPadded(m, 2));
      ASSERT_TRUE(out.ok()) << m << ": " << out.message;
    }
    areas().select(tabe.number());
    ASSERT_TRUE(journal::MonthFreeze::ensureFlags(rt));
    ASSERT_TRUE(tabe.lockRecord(tabe.recno(), false));
    std::string descr = padRight(tabe.text("DESCR"), 30);
    descr.replace(0, 12, "SSSSSSSSSSSS");
    tabe.put("DESCR", txt(descr));
    ASSERT_TRUE(tabe.commit());
    tabe.unlock(0);
    areas().closeAll();
  }
  // The year closed as the closing screens close it: the result posted,
  // the months frozen, the closing written after its totals box.
  void closeYear() {
    const auto yes = [](const std::string&) { return true; };
    common::Outcome out = yearend::Adjusting(rt, journal::DocumentTypes::yearEnd(rt), yes).result();
    areas().closeAll();
    ASSERT_TRUE(out.ok()) << out.message;
    freezeYear();
    if (HasFatalFailure()) return;
    bool asked = false;
    out = yearend::Closing(rt, false).run([&](const std::string&, bool squared) { return asked = squared; });
    areas().closeAll();
    ASSERT_TRUE(out.ok()) << out.message;
    EXPECT_TRUE(asked);
    ASSERT_TRUE(closed());
  }
};

TEST_F(CashFlowClosingDemoTest, TheSameBalancesAndLinesBeforeAndAfterTheClosing) {
  std::string problem;
  ASSERT_TRUE(openDemo(problem)) << problem;
  ASSERT_FALSE(closed());
  const std::vector<std::string> cash = cashAccountCodes();
  ASSERT_FALSE(cash.empty());
  const std::map<std::string, PrintedAccount> before = controlPrint();
  closeYear();
  if (HasFatalFailure()) return;
  const std::map<std::string, PrintedAccount> after = controlPrint();
  int moved = 0;
  for (const std::string& code : cash) {
    SCOPED_TRACE(code);
    const Cents balance = movements(code);
    if (balance == Cents() && !before.contains(code)) continue;  // an account that never moved
    ASSERT_TRUE(before.contains(code) && after.contains(code));
    const PrintedAccount &b = before.at(code), &a = after.at(code);
    EXPECT_EQ(amountAt(b.totals, 61), balance) << b.totals;
    EXPECT_EQ(amountAt(a.totals, 61), balance) << a.totals;
    EXPECT_EQ(amountAt(a.totals, 21) - amountAt(a.totals, 41), balance) << a.totals;
    EXPECT_EQ(a.lines, b.lines);
    ASSERT_FALSE(a.lines.empty());
    EXPECT_EQ(amountAt(a.lines.back(), 61), balance) << a.lines.back();
    for (const std::string& l : a.lines) EXPECT_EQ(l.find(" BC "), std::string::npos) << l;
    std::cout << "[ cash     ] " << code << " " << trimmed(a.totals) << "\n";
    moved += balance != Cents();
  }
  EXPECT_GT(moved, 0);  // the demo moves money
  // The lines of the journal, with the brought-forward line, add up to the
  // movements of a period after the closing too.
  ASSERT_TRUE(ok("NETAPRFILE", {txt("mov")}));
  for (const std::string& code : cash) {
    Cents lines;
    for (const FlowLine& l : cashAccountLines(area("mov"), code, Date::fromYmd(2025, 3, 1), Date::fromYmd(2025, 12, 31), 2025))
      lines += l.debit - l.credit;
    areas().closeAll();
    EXPECT_EQ(lines, movements(code)) << code;
    ASSERT_TRUE(ok("NETAPRFILE", {txt("mov")}));
  }
  areas().closeAll();
  // The books of the closed year stay sound.
  files::FileSystem fs;
  const books::BookReport report = books::BookCheck::run(fs, root + "/dati/2025/demo.001", "001", 2025);
  EXPECT_TRUE(report.problem.empty()) << report.problem;
  for (const std::string& v : report.violations) ADD_FAILURE() << "checker: " << v;
}

}  // namespace
}  // namespace kob::statements::test
