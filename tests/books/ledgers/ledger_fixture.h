// The ledgers' tests: the journal's company folder with the ledgers, the
// trial balance and the report engine registered, the layout "mastrin" in
// the resource container, the desktop opener answering without opening,
// and helpers that write journal rows and parties as they stand, print a
// ledger into a text file and read lines of it back.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "books/balance/balance_module.h"
#include "books/ledgers/ledger.h"
#include "books/ledgers/ledgers_module.h"
#include "platform/os/desktop.h"
#include "tests/books/journal/journal_fixture.h"
#include "vorlan/report/report_functions.h"

namespace kob::ledgers::test {

namespace fs = std::filesystem;
using journal::test::JournalTest;

inline std::string readText(const fs::path& p) {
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
    container = data::test::tablesContainer({"mastrin"});
    EXPECT_TRUE(rt.service<res::ResourceFile>().start(rt, container, "KOB", "", "1.0"));
  }
  void SetUp() override { ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7pdc\xA7" "ana\xA7mov")})); }

  void row(Date d, const char* type, const char* cls, const char* letter, const char* kind, const char* code,
           double debit, double credit, const char* descr = "") {
    ASSERT_NE(appendAsIs("mov", {{"DATA", Value::date(d)},
                                 {"CAUS", txt(type)},
                                 {"CDOC", txt(cls)},
                                 {"NDOC", txt("000001")},
                                 {"RIGA", txt(letter)},
                                 {"CONTIP", txt(kind)},
                                 {"CODICE", txt(code)},
                                 {"DARE", num(debit)},
                                 {"AVERE", num(credit)},
                                 {"DESCR", txt(descr)}}),
              0u);
  }
  void party(const char* kind, const char* code, const char* name, const char* vat) {
    ASSERT_NE(appendAsIs("ana", {{"TIPO", txt(kind)}, {"CODICE", txt(code)}, {"RAGSOC", txt(name)}, {"PARIVA", txt(vat)}}),
              0u);
  }
  // The ledger printed into a text file; its text ("" when nothing printed).
  std::string printed(const std::string& account, Date from, bool carry, const std::string& filter = "N") {
    const std::string file = printedFile(account, from, carry, filter, "txt");
    return file.empty() ? "" : readText(file);
  }
  // The ledger printed on `device` into a file of the test's folder; the
  // file's path ("" when nothing printed).
  std::string printedFile(const std::string& account, Date from, bool carry, const std::string& filter,
                          const std::string& device) {
    const fs::path out = fs::path(dir) / "mastrino";
    const std::string file = out.string() + "." + device;
    fs::remove(file);
    PrivateScope scope(rt);
    scope.declare("FILENAME", txt(out.string()));
    scope.declare("ADATA", Value::date(day(12, 31)));
    LedgerRequest r;
    r.account = account;
    r.from = from;
    r.to = day(12, 31);
    r.device = txt(device);
    r.print = true;
    r.carry = carry;
    r.filter = filter;
    if (!Ledger(rt).run(r)) return "";
    report::PrintRequest closing;
    closing.device = txt(device);
    closing.file = out.string();
    EXPECT_EQ(report::dataPrint(rt, closing), 0);
    return file;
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

}  // namespace kob::ledgers::test
