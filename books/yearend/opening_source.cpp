// Reading of the previous year for the opening: the rows and tables it
// needs, each field looked up once per table.
#include "books/yearend/opening_source.h"

#include <functional>

#include "books/common/journal_bytes.h"
#include "books/common/journal_kinds.h"
#include "books/common/journal_row.h"
#include "books/common/table_reader.h"
#include "platform/core/text.h"
#include "platform/dbf/table.h"

namespace kob::yearend {
namespace {

using books::BookData;
using books::BookRow;
using common::MovField;

using Source = books::TableReader;

// The fields that tell whether the opening reads a row, read before the rest.
bool readsRecord(Source& s) {
  // Builds a partial row holding only the fields that openingReads looks at, so the rest of a
  // skipped record is never read.
  BookRow r;
  r.kind = common::partyKindOf(s.text(MovField::kKind));
  r.type = s.text(MovField::kType);
  const std::string letter = s.text(MovField::kLetter);
  // An empty letter field is passed as a blank, so rowLetterOf always gets one character.
  r.letter = common::rowLetterOf(letter.empty() ? ' ' : letter[0]);
  r.refNumber = s.text(MovField::kRefNumber);
  r.refDate = s.value(MovField::kRefDate).asDate();
  return openingReads(r);
}

// The same from the record's bytes.
bool readsRecord(const common::JournalBytes& places, const std::string& rec) {
  using J = common::JournalBytes;
  BookRow r;
  r.kind = places.kind(rec);
  r.type = places.text(rec, J::kType);
  r.letter = places.letter(rec);
  r.refNumber = places.text(rec, J::kRefNumber);
  r.refDate = places.date(rec, J::kRefDate);
  return openingReads(r);
}

bool readJournal(files::FileSystem& fs, const std::string& path, BookData& d, std::string& problem) {
  Source t(fs, path);
  if (!t.ok()) {
    problem = "impossibile leggere l'archivio dei movimenti: " + t.problem();
    return false;
  }
  const common::JournalBytes places(t.layout());
  // Room for every record up front: each row is built once in place, never
  // moved as the rows grow.
  d.rows.reserve(d.rows.size() + t.count());
  const bool ok = t.each([&](Source& s) {
    // When places.fits() holds, the test and the fill work on the raw record bytes; otherwise each
    // field is looked up through the reader.
    if (places.fits()) {
      const std::string& rec = s.recordBytes();
      if (!readsRecord(places, rec)) return;
      places.read(rec, d.rows.emplace_back());
    } else {
      if (!readsRecord(s)) return;
      // The cast assigns only the JournalRecord part of the new BookRow, so the row's other
      // members keep their defaults.
      static_cast<common::JournalRecord&>(d.rows.emplace_back()) =
          common::journalRecordOf([&s](const char* f) { return s.value(f); });
    }
    // Rejected records return before emplace_back, so back() is always the row just added by
    // either branch.
    d.rows.back().recno = s.recno();
  });
  // A read error part-way leaves the rows read so far in `d`.
  if (!ok) problem = "errore di lettura dell'archivio dei movimenti: " + t.problem();
  return ok;
}

bool readFreezeFlags(files::FileSystem& fs, const std::string& path, BookData& d, std::string& problem) {
  Source t(fs, path);
  if (!t.ok()) {
    problem = "impossibile leggere la tabella dei codici: " + t.problem();
    return false;
  }
  const bool ok = t.each([&](Source& s) {
    // Only a "G" record whose code begins with "000" sets the flags; if there are several, the
    // last one read wins.
    if (s.text("TIPO") == "G" && s.text("CODICE").substr(0, 3) == "000") d.freezeFlags = s.text("DESCR");
  });
  if (!ok) problem = "errore di lettura della tabella dei codici: " + t.problem();
  return ok;
}

}  // namespace

// Party rows and the "BC", "WC" and withholding rows are always read; any other row only when it
// refers to an item. For example, a reference number of "   " with an empty reference date is
// skipped.
bool openingReads(const BookRow& r) {
  if (common::isParty(r.kind)) return true;
  if (r.type == "BC" || r.type == "WC" || r.letter == common::RowLetter::Withholding) return true;
  return !trimRight(r.refNumber).empty() || !r.refDate.empty();
}

bool readOpeningSource(files::FileSystem& fs, const std::string& folder, const std::string& code, BookData& d,
                       std::string& problem) {
  problem.clear();
  // An empty folder stays empty and one ending in '/' is kept, so "2023" gives paths like
  // "2023/mov" + code.
  const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  // The code table is read only after the journal has been read; a failure returns false with
  // `problem` set, and `d` may already hold rows.
  if (!readJournal(fs, base + "mov" + code, d, problem) || !readFreezeFlags(fs, base + "tab" + code, d, problem))
    return false;
  const bool parties = books::readOptionalTable(fs, base + "ana" + code, "delle anagrafiche", problem, [&](Source& s) {
    books::BookParty p{s.trimmed("TIPO"), s.trimmed("CODICE"), s.trimmed("AGGANC"), s.trimmed("RAGSOC")};
    // Parties are keyed by kind + trimmed code, for example "C" + "000123"; a duplicate key keeps
    // the last record read.
    if (p.kind == "C" || p.kind == "F") d.parties[p.kind + p.code] = std::move(p);
  });
  // The chart is read only when the parties were read; an empty TIPO is stored as a blank.
  return parties && books::readOptionalTable(fs, base + "pdc" + code, "del piano dei conti", problem, [&](Source& s) {
           const std::string account = s.trimmed("CODICE"), type = s.trimmed("TIPO");
           d.accounts.insert(account);
           d.chartTypes[account] = type.empty() ? ' ' : type[0];
         });
}

}  // namespace kob::yearend
