// A company folder for the importers' tests: the journal's fixture (the
// pilot company's code table, the journal's and the master data's
// functions) with the importers registered, the tables every importer opens,
// the session's context for the year of the fixture, rows made in one line
// and the journal's head rows listed.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "books/importers/import_context.h"
#include "books/importers/import_plan.h"
#include "books/importers/importers_module.h"
#include "tests/books/journal/journal_fixture.h"

namespace kob::importers::test {

class ImportersTest : public journal::test::JournalTest {
 protected:
  ImportersTest() { registerImporters(rt); }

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

  void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
};

}  // namespace kob::importers::test
