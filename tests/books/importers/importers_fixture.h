// A company folder for the importers' tests: the journal's fixture (the
// pilot company's code table, the journal's and the master data's
// functions) with the importers registered, the tables every importer opens,
// the session's context for the year of the fixture, rows made in one line
// and the journal's head rows listed.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "books/importers/import_context.h"
#include "books/importers/import_plan.h"
#include "books/importers/importers_module.h"
#include "platform/console/keys.h"
#include "platform/dbf/table.h"
#include "tests/books/importers/memory_folder.h"
#include "tests/books/journal/journal_fixture.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"
#include "vorlan/users/user_login.h"
#include "vorlan/users/user_state.h"

namespace kob::importers::test {

// A file's lines joined with `end`, the last one without it unless `lastEnded`.
inline std::string joined(const std::vector<std::string>& lines, const std::string& end = "\n", bool lastEnded = true) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) out += lines[i] + (i + 1 < lines.size() || lastEnded ? end : "");
  return out;
}

class ImportersTest : public journal::test::JournalTest {
 protected:
  ImportersTest() {
    registerImporters(rt);
    rt.service<users::UserState>().setCode(rt, users::kSupervisorCode);
  }

  // The accounts the importers' tests book on, and one customer.
  void addChart() {
    addAccounts({{"100104", "BANCA", "1"}, {"100101", "CASSA", "1"}, {"160201", "SOSPESI", "1"},
                  {"150101", "CLIENTI", "1"}, {"320101", "FORNITORI", "2"}, {"600101", "COSTI", "3"},
                  {"620109", "ACQUISTI", "3"}, {"360103", "IVA", "2"}, {"500101", "RICAVI", "4"},
                  {"500102", "RICAVI 22", "4"}, {"520204", "ESENTI", "4"}, {"120101", "CLIENTI ITALIA", "1"}});
  }
  // A document type of the code table: its code and settings (FILLER).
  void addDocumentType(const char* code, const char* settings) {
    ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
    appendAsIs("tabe", {{"TIPO", txt("C")}, {"CODICE", txt(code)}, {"DESCR", txt("PROVA")}, {"FILLER", txt(settings)}});
    areas().closeAll();
  }
  void addParty(const char* kind, const char* code, const char* name, const char* link, const char* vat = "",
                const char* fiscal = "") {
    ASSERT_TRUE(ok("NETAPRFILE", {txt("ana")}));
    appendAsIs("ana", {{"TIPO", txt(kind)}, {"CODICE", txt(code)}, {"RAGSOC", txt(name)}, {"AGGANC", txt(link)},
                       {"PARIVA", txt(vat)}, {"CODFIS", txt(fiscal)}});
    areas().closeAll();
  }

  void openTables() { ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7pdc\xA7mov\xA7" "ana")})); }

  ImportContext context() { return ImportContext{rt, kYear, day(6, 30), "TST", dir + "/"}; }

  // A journal row: type, number (empty: drawn by the writer), date, letter,
  // kind, code, debit and credit in cents.
  static common::JournalRecord row(const std::string& type, const std::string& number, Date date, char letter,
                                   char kind, const std::string& code, int64_t debit, int64_t credit) {
    common::JournalRecord r;
    r.date = date;
    r.type = type;
    r.cls = 'P';
    r.number = number;
    r.letter = common::rowLetterOf(letter);
    r.kind = common::partyKindOf(std::string(1, kind));
    r.code = code;
    r.debit = Cents::whole(debit);
    r.credit = Cents::whole(credit);
    r.descr = "IMPORTATO";
    return r;
  }
  // A plain two-row document of `cents` from the bank to a counter account.
  static ImportDocument pair(const std::string& number, Date date, int64_t cents, int line = 1) {
    ImportDocument d;
    d.file = "prova.txt";
    d.line = line;
    d.label = documentLabel("P ", number, date);
    d.rows = {row("P ", number, date, 'A', 'G', "100104", cents, 0), row("P ", number, date, 'R', 'G', "160201", 0, cents)};
    return d;
  }

  // The head rows of `mov` as "type number date", in order 3.
  std::vector<std::string> heads() {
    std::vector<std::string> out;
    dbf::WorkArea& m = area("mov");
    const int saved = m.order();
    m.setOrder(3);
    for (m.goTop(); !m.eof(); m.skip(1))
      out.push_back(m.text("CAUS") + " " + m.text("NDOC") + " " + m.get(m.fieldPos("DATA") - 1).asDate().dtos());
    m.setOrder(saved);
    return out;
  }
  size_t movRows() { return area("mov").table().recCount(); }

  // The journal read by python3-dbfread, outside the program: every
  // document balances to the cent; the number of documents.
  int documentsBalancedOutside() {
    const std::string python = kob::testing::findPythonWith("dbfread");
    if (python.empty()) {
      if (kob::testing::inCi()) ADD_FAILURE() << "python3 with dbfread is not on PATH";
      return -1;
    }
    int code = -1;
    const std::string out = kob::testing::runProgram({python, "-c", kBalanceScript, dir + "/mov001.dbf"}, code, 60);
    EXPECT_EQ(code, 0) << out;
    EXPECT_EQ(out.find("UNBALANCED"), std::string::npos) << out;
    return out.rfind("DOCUMENTI ", 0) == 0 ? std::stoi(out.substr(10)) : -2;
  }
  static constexpr const char* kBalanceScript =
      "import sys, dbfread\n"
      "from decimal import Decimal\n"
      "docs = {}\n"
      "for r in dbfread.DBF(sys.argv[1], encoding='cp1252', ignore_missing_memofile=True):\n"
      "    if r['RIGA'] in ('B', 'L', 'H', 'P'): continue\n"
      "    k = (str(r['DATA']), r['CAUS'], r['NDOC'])\n"
      "    docs[k] = docs.get(k, Decimal(0)) + Decimal(str(r['DARE'] or 0)) - Decimal(str(r['AVERE'] or 0))\n"
      "for k, v in sorted(docs.items()):\n"
      "    if v != 0: print('UNBALANCED', k, v)\n"
      "print('DOCUMENTI', len(docs))\n";

  // The checker of the books and python3-dbfread over the company: sound,
  // and `documents` documents, each balanced.
  void expectSound(int documents) {
    expectSoundBooks();
    const int outside = documentsBalancedOutside();
    if (outside >= 0) {
      EXPECT_EQ(outside, documents);
    }
  }

  // The company's files copied into the in-memory folder `mem`, made the
  // current folder with the tables open; the context over it.
  ImportContext moveToMemory(const std::string& mem) {
    areas().closeAll();
    copyFolderToMemory(rt, dir, mem);
    openTables();
    ImportContext ctx = context();
    ctx.folder = mem + "/";
    return ctx;
  }
  static std::string memJournal(const std::string& mem) { return dbf::Table::tablePath(mem + "/mov001"); }
  // The checker over the in-memory company (its tables closed first).
  std::vector<std::string> memViolations(const std::string& mem) {
    areas().closeAll();
    books::BookReport r = books::BookCheck::run(rt.service<files::FileSystem>(), mem + "/", "001", kYear);
    EXPECT_TRUE(r.problem.empty()) << r.problem;
    return r.violations;
  }

  // As a person types: the keys of `text`; a path typed into the file chooser.
  void type(const std::string& text) {
    for (char c : text) backend->key(static_cast<unsigned char>(c));
  }
  void chooseFile(const std::string& path) {
    backend->key(key::kEnter);
    type(path);
    backend->key(key::kF10);
  }

  void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
};

}  // namespace kob::importers::test
