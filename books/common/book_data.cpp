// Reading of the journal, the code table and the progressives for the
// checker of the books: natural order, deleted records skipped, no index
// opened, nothing written.
#include "books/common/book_data.h"

#include <cmath>
#include <functional>
#include <memory>

#include "platform/core/cents.h"
#include "platform/core/number.h"
#include "books/common/table_reader.h"
#include "platform/dbf/table.h"

namespace kob::books {
namespace {

bool readRows(files::FileSystem& fs, const std::string& path, BookData& d, std::string& problem) {
  // Failing to open and failing partway give different problems. Rows read before a read error
  // stay in d.rows.
  TableReader t(fs, path);
  if (!t.ok()) {
    problem = "impossibile leggere l'archivio dei movimenti: " + t.problem();
    return false;
  }
  bool ok = t.each([&](TableReader& r) {
    BookRow row;
    // Only the journal part of the row is assigned from the record's fields. recno is set next and
    // is what the messages cite.
    static_cast<common::JournalRecord&>(row) = common::journalRecordOf([&r](const char* f) { return r.value(f); });
    row.recno = r.recno();
    // Rows are appended rather than replaced, so a BookData read twice holds both reads.
    d.rows.push_back(std::move(row));
  });
  if (!ok) problem = "errore di lettura dell'archivio dei movimenti: " + t.problem();
  return ok;
}

bool readCodes(files::FileSystem& fs, const std::string& path, BookData& d, std::string& problem) {
  TableReader t(fs, path);
  if (!t.ok()) {
    problem = "impossibile leggere la tabella dei codici: " + t.problem();
    return false;
  }
  bool ok = t.each([&](TableReader& r) {
    const std::string kind = r.text("TIPO");
    const std::string code = r.text("CODICE");
    // Type records need at least two code characters, since types are keyed by the first two. A
    // later record with the same two characters overwrites the earlier one.
    if (kind == "C" && code.size() >= 2) {
      const std::string filler = r.text("FILLER");
      BookType type;
      // The class is the first character of FILLER and the numbering span its tenth. A shorter
      // FILLER leaves them blank, which numbering treats as annual.
      type.cls = filler.empty() ? ' ' : filler[0];
      type.span = filler.size() >= 10 ? filler[9] : ' ';
      d.types[code.substr(0, 2)] = type;
    } else if (kind == "G" && code.substr(0, 3) == "000") {
      d.freezeFlags = r.text("DESCR");
    }
  });
  if (!ok) problem = "errore di lettura della tabella dei codici: " + t.problem();
  return ok;
}

bool readProgressives(files::FileSystem& fs, const std::string& path, BookData& d, std::string& problem) {
  // Records whether the prg file exists before reading it, so callers can tell a missing file from
  // an empty one.
  d.hasProgressives = fs.exists(dbf::Table::tablePath(path));
  return readOptionalTable(fs, path, "dei progressivi mensili", problem, [&](TableReader& r) {
    BookProgressive p;
    p.kind = r.trimmed("CONTIP");
    p.account = r.trimmed("CODICE");
    p.sub = r.trimmed("SCONTO");
    p.month = r.text("MESE");
    p.openDebit = Cents::of(r.number("ADARE")).count();
    p.openCredit = Cents::of(r.number("AAVERE")).count();
    p.debit = Cents::of(r.number("DARE")).count();
    p.credit = Cents::of(r.number("AVERE")).count();
    d.progressives.push_back(std::move(p));
  });
}

bool readParties(files::FileSystem& fs, const std::string& path, BookData& d, std::string& problem) {
  return readOptionalTable(fs, path, "delle anagrafiche", problem, [&](TableReader& r) {
    BookParty p{r.trimmed("TIPO"), r.trimmed("CODICE"), r.trimmed("AGGANC"), r.trimmed("RAGSOC")};
    // Only customers and suppliers are kept. A repeated kind and code keeps the last record read.
    if (p.kind == "C" || p.kind == "F") d.parties[p.kind + p.code] = std::move(p);
  });
}

bool readChart(files::FileSystem& fs, const std::string& path, BookData& d, std::string& problem) {
  return readOptionalTable(fs, path, "del piano dei conti", problem,
                      [&](TableReader& r) {
                        d.accounts.insert(r.trimmed("CODICE"));
                        const std::string type = r.trimmed("TIPO");
                        // An empty TIPO is stored as a blank, which matches none of the chart
                        // types 1 to 4.
                        d.chartTypes[r.trimmed("CODICE")] = type.empty() ? ' ' : type[0];
                      });
}

bool readGoods(files::FileSystem& fs, const std::string& path, BookData& d, std::string& problem) {
  return readOptionalTable(fs, path, "di magazzino", problem, [&](TableReader& r) {
    BookRow row;
    static_cast<common::JournalRecord&>(row) = common::journalRecordOf([&r](const char* f) { return r.value(f); });
    row.recno = r.recno();
    d.goods.push_back(std::move(row));
  });
}

}  // namespace

// Tables are read in the order mov, tab, prg, ana, pdc, mag. The chain stops at the first failure,
// so later tables stay unread and problem names the one that failed.
bool BookData::read(files::FileSystem& fs, const std::string& folder, const std::string& code, std::string& problem) {
  problem.clear();
  // Adds a slash only when the folder lacks one. An empty folder gives bare file names.
  const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  return readRows(fs, base + "mov" + code, *this, problem) && readCodes(fs, base + "tab" + code, *this, problem) &&
         readProgressives(fs, base + "prg" + code, *this, problem) &&
         readParties(fs, base + "ana" + code, *this, problem) && readChart(fs, base + "pdc" + code, *this, problem) &&
         readGoods(fs, base + "mag" + code, *this, problem);
}

}  // namespace kob::books
