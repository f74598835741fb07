// A company for the tests of the takeovers of other programs' files: the
// importers' fixture with the link accounts of customers and suppliers and
// the accounts the takeovers book on in the chart, a spool folder for the
// files, the company moved into memory for a write fault, and the journal
// read back by python3-dbfread, document by document.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/dbf/table.h"
#include "tests/books/importers/importers_fixture.h"
#include "tests/books/importers/memory_folder.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"

namespace kob::importers::test {

class TakeoverTest : public ImportersTest {
 protected:
  static constexpr const char* kMem = "mem:takeover";

  TakeoverTest() {
    addAccounts({{"120101", "CLIENTI", "1"},
                 {"320101", "FORNITORI", "2"},
                 {"140101", "IVA SU ACQUISTI", "1"},
                 {"360103", "ERARIO C/IVA", "2"},
                 {"510101", "ACQUISTI DIVERSI", "3"}});
    spool = dir + "/spool/";
    std::filesystem::create_directories(spool);
  }

  void put(const std::string& name, const std::string& bytes) { writeFile(spool + name, bytes); }

  size_t rowsOf(const char* alias) { return area(alias).table().recCount(); }

  // The company's tables copied into memory and opened there.
  files::FileSystem& mem() { return rt.service<files::FileSystem>(); }
  void moveToMemory(const char* tables) {
    areas().closeAll();
    copyFolderToMemory(rt, dir, kMem);
    ASSERT_TRUE(ok("NETAPRFILE", {txt(tables)}));
  }
  ImportContext memContext() { return ImportContext{rt, kYear, day(6, 30), "TST", std::string(kMem) + "/"}; }
  std::string memJournal() const { return dbf::Table::tablePath(std::string(kMem) + "/mov001"); }
  std::vector<std::string> memViolations() {
    books::BookReport r = books::BookCheck::run(mem(), std::string(kMem) + "/", "001", kYear);
    EXPECT_TRUE(r.problem.empty()) << r.problem;
    return r.violations;
  }

  // python3-dbfread over the journal: "<documents> <unbalanced>", then each
  // unbalanced document. Empty (and the test ended) without the tool.
  std::string journalBalance() {
    const std::string python = kob::testing::findPythonWith("dbfread");
    if (python.empty()) return {};
    static const char* kScript =
        "import sys, dbfread\n"
        "docs = {}\n"
        "for r in dbfread.DBF(sys.argv[1], encoding='cp1252', ignore_missing_memofile=True):\n"
        "    if r['RIGA'] in ('B', 'L', 'H', 'P'): continue\n"
        "    k = (str(r['DATA']), r['CAUS'], r['NDOC'])\n"
        "    docs[k] = docs.get(k, 0) + round((r['DARE'] or 0) * 100) - round((r['AVERE'] or 0) * 100)\n"
        "bad = [k for k, v in docs.items() if v != 0]\n"
        "print(len(docs), len(bad))\n"
        "for k in bad: print(k, docs[k])\n";
    int status = -1;
    const std::string out = kob::testing::runProgram({python, "-c", kScript, dir + "/mov001.dbf"}, status);
    EXPECT_EQ(status, 0) << out;
    return out;
  }
  // Every document of the journal balanced, by the outside reader.
  void expectBalancedByDbfRead(int documents) {
    areas().closeAll();
    const std::string out = journalBalance();
    KOB_REQUIRE_OUTSIDE(!out.empty(), "python3 with dbfread is not on PATH");
    EXPECT_EQ(out, std::to_string(documents) + " 0\n");
  }

  std::string spool;
};

}  // namespace kob::importers::test
