// A company folder for the client importers' tests: the importers' fixture
// with the accounts the clients' automatic accounts name, the rows of `mov`
// and the fields of `ana` listed in one line each, and a journal in memory
// made to fail its writes.
#pragma once

#include <string>
#include <vector>

#include "books/common/book_check.h"
#include "books/importers/import_writer.h"
#include "platform/dbf/table.h"
#include "tests/books/importers/importers_fixture.h"
#include "tests/books/importers/memory_folder.h"
#include "tests/support/write_fault.h"

namespace kob::importers::test {

class ClientImportTest : public ImportersTest {
 protected:
  static constexpr const char* kMem = "mem:clientfault";

  ClientImportTest() {
    addAccounts({{"120101", "CLIENTI", "1"}, {"320101", "FORNITORI", "2"}, {"500101", "RICAVI", "4"},
                 {"500102", "RICAVI ALIMENTARI", "4"}, {"600101", "ACQUISTI", "3"}, {"600115", "ACQUISTI SANITARI", "3"},
                 {"360101", "IVA VENDITE", "2"}, {"140101", "IVA ACQUISTI", "1"}, {"000000", "CONTO SOSPESO", "1"}});
    areas().closeAll();
    openTables();
  }

  // The rows of `mov` in order 1, as "date type number letter kind code
  // debit credit vat-code vat" (the date left out unless asked).
  std::vector<std::string> rows(bool withDate = false) {
    std::vector<std::string> out;
    dbf::WorkArea& m = area("mov");
    m.setOrder(1);
    for (m.goTop(); !m.eof(); m.skip(1)) {
      const common::JournalRecord r = common::journalRecordOf(m);
      out.push_back((withDate ? r.date.dtos() + " " : std::string()) + r.type + " " + r.number + " " +
                    letterOf(r.letter) + " " + letterOf(r.kind) + " " + r.code + " " + r.debit.plain() + " " +
                    r.credit.plain() + " " + r.vatCode + " " + r.vat.plain());
    }
    return out;
  }

  // A field of a party, trimmed; "(none)" when the party is missing.
  std::string partyField(char kind, const std::string& code, const char* field) {
    dbf::WorkArea& a = area("ana");
    a.setOrder(1);
    if (!a.seek(txt(std::string(1, kind) + code), false, false) || !a.found()) return "(none)";
    return trimmed(a.text(field));
  }

  // The company copied into memory and made current; its context.
  ImportContext intoMemory() {
    areas().closeAll();
    copyFolderToMemory(rt, dir, kMem);
    openTables();
    return ImportContext{rt, kYear, day(6, 30), "TST", std::string(kMem) + "/"};
  }
  // The plan written while the journal in memory fails every write.
  ImportCounts writeFailing(const ImportContext& ctx, const ImportPlan& plan) {
    kob::testing::WriteFaultScope fault(rt, dbf::Table::tablePath(std::string(kMem) + "/mov001"));
    return writePlan(ctx, plan);
  }
  // The journal in memory without rows, and the checker finding nothing.
  void expectNothingWrittenInMemory() {
    areas().closeAll();
    files::FileSystem& mem = rt.service<files::FileSystem>();
    books::BookData data;
    std::string problem;
    ASSERT_TRUE(data.read(mem, std::string(kMem) + "/", "001", problem)) << problem;
    EXPECT_TRUE(data.rows.empty());
    const books::BookReport report = books::BookCheck::run(mem, std::string(kMem) + "/", "001", kYear);
    for (const std::string& v : report.violations) ADD_FAILURE() << "checker: " << v;
  }
};

}  // namespace kob::importers::test
