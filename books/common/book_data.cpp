// Reading of the journal, the code table and the progressives for the
// checker of the books: natural order, deleted records skipped, no index
// opened, nothing written.
#include "books/common/book_data.h"

#include <cmath>
#include <functional>
#include <memory>

#include "platform/core/cents.h"
#include "platform/core/number.h"
#include "platform/dbf/table.h"

namespace kob::books {
namespace {

std::string describe(const Ref<ErrorObject>& err) {
  if (!err) return "errore sconosciuto";
  std::string s = err->description.empty() ? err->summary() : err->description;
  if (!err->fileName.empty()) s += " (" + err->fileName + ")";
  return s;
}

// One table opened for reading; walks its live records.
class TableReader {
 public:
  TableReader(files::FileSystem& fs, const std::string& path) {
    dbf::TableOptions opt;
    opt.readOnly = true;
    opt.autoOpenIndex = false;
    table_ = dbf::Table::open(fs, dbf::Table::tablePath(path), opt, err_);
  }
  bool ok() const { return table_ != nullptr; }
  std::string problem() const { return describe(err_); }

  // Calls `visit` on each live record; false on a read error.
  bool each(const std::function<void(TableReader&)>& visit) {
    const uint32_t count = table_->recCount();
    for (uint32_t n = 1; n <= count; ++n) {
      if (!table_->go(n, err_)) return false;
      if (table_->deleted()) continue;
      visit(*this);
      if (err_) return false;
    }
    return true;
  }
  uint32_t recno() const { return table_->recno(); }
  std::string text(const char* field) {
    Value v = value(field);
    return v.isText() ? v.textCopy() : std::string();
  }
  // The text without trailing blanks.
  std::string trimmed(const char* field) {
    std::string s = text(field);
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
  double number(const char* field) { return value(field).asNumber(); }
  Date date(const char* field) { return value(field).asDate(); }
  Value value(const char* field) {
    int i = table_->layout().fieldIndex(field);
    if (i < 0) return Value();
    return table_->get(i, err_);
  }

 private:
  std::unique_ptr<dbf::Table> table_;
  Ref<ErrorObject> err_;
};

bool readRows(files::FileSystem& fs, const std::string& path, BookData& d, std::string& problem) {
  TableReader t(fs, path);
  if (!t.ok()) {
    problem = "impossibile leggere l'archivio dei movimenti: " + t.problem();
    return false;
  }
  bool ok = t.each([&](TableReader& r) {
    BookRow row;
    static_cast<common::JournalRecord&>(row) = common::journalRecordOf([&r](const char* f) { return r.value(f); });
    row.recno = r.recno();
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
    if (kind == "C" && code.size() >= 2) {
      const std::string filler = r.text("FILLER");
      BookType type;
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

// A table that may be missing (a company without parties yet); read when present.
bool readOptional(files::FileSystem& fs, const std::string& path, const std::string& what, std::string& problem,
                  const std::function<void(TableReader&)>& visit) {
  if (!fs.exists(dbf::Table::tablePath(path))) return true;
  TableReader t(fs, path);
  if (!t.ok()) {
    problem = "impossibile leggere l'archivio " + what + ": " + t.problem();
    return false;
  }
  if (t.each(visit)) return true;
  problem = "errore di lettura dell'archivio " + what + ": " + t.problem();
  return false;
}

bool readProgressives(files::FileSystem& fs, const std::string& path, BookData& d, std::string& problem) {
  d.hasProgressives = fs.exists(dbf::Table::tablePath(path));
  return readOptional(fs, path, "dei progressivi mensili", problem, [&](TableReader& r) {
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
  return readOptional(fs, path, "delle anagrafiche", problem, [&](TableReader& r) {
    BookParty p{r.trimmed("TIPO"), r.trimmed("CODICE"), r.trimmed("AGGANC"), r.trimmed("RAGSOC")};
    if (p.kind == "C" || p.kind == "F") d.parties[p.kind + p.code] = std::move(p);
  });
}

bool readChart(files::FileSystem& fs, const std::string& path, BookData& d, std::string& problem) {
  return readOptional(fs, path, "del piano dei conti", problem,
                      [&](TableReader& r) {
                        d.accounts.insert(r.trimmed("CODICE"));
                        const std::string type = r.trimmed("TIPO");
                        d.chartTypes[r.trimmed("CODICE")] = type.empty() ? ' ' : type[0];
                      });
}

bool readGoods(files::FileSystem& fs, const std::string& path, BookData& d, std::string& problem) {
  return readOptional(fs, path, "di magazzino", problem, [&](TableReader& r) {
    BookRow row;
    static_cast<common::JournalRecord&>(row) = common::journalRecordOf([&r](const char* f) { return r.value(f); });
    row.recno = r.recno();
    d.goods.push_back(std::move(row));
  });
}

}  // namespace

bool BookData::read(files::FileSystem& fs, const std::string& folder, const std::string& code, std::string& problem) {
  problem.clear();
  const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  return readRows(fs, base + "mov" + code, *this, problem) && readCodes(fs, base + "tab" + code, *this, problem) &&
         readProgressives(fs, base + "prg" + code, *this, problem) &&
         readParties(fs, base + "ana" + code, *this, problem) && readChart(fs, base + "pdc" + code, *this, problem) &&
         readGoods(fs, base + "mag" + code, *this, problem);
}

}  // namespace kob::books
