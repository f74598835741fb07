// Opening a copied company's new year: month flags open, progressives empty.
#include "books/archives/new_year_start.h"

#include <memory>

#include "books/archives/company_copy.h"
#include "books/journal/month_freeze.h"
#include "platform/core/text.h"
#include "platform/dbf/table.h"

namespace kob::archives {

namespace {

// The table is opened exclusively and without its index.
std::unique_ptr<dbf::Table> openExclusive(files::FileSystem& fs, const std::string& path, Ref<ErrorObject>& err) {
  dbf::TableOptions opt;
  opt.exclusive = true;
  opt.autoOpenIndex = false;
  return dbf::Table::open(fs, dbf::Table::tablePath(path), opt, err);
}

common::Outcome failed(const std::string& file) {
  return common::Outcome::refused("Nuovo esercizio: impossibile aggiornare l'archivio " + file + ".");
}

// The live "G000" records get twelve "N" before the rest of their DESCR.
common::Outcome openMonths(files::FileSystem& fs, const std::string& path, const std::string& file) {
  Ref<ErrorObject> err;
  std::unique_ptr<dbf::Table> t = openExclusive(fs, path, err);
  if (!t) return failed(file);
  const dbf::DbfLayout& layout = t->layout();
  // If TIPO, CODICE or DESCR is missing, the whole table is refused.
  const int tipo = layout.fieldIndex("TIPO"), codice = layout.fieldIndex("CODICE"), descr = layout.fieldIndex("DESCR");
  if (tipo < 0 || codice < 0 || descr < 0) return failed(file);
  // Records are visited by number, from 1 to the count taken at the start; deleted ones are
  // skipped.
  for (uint32_t n = 1, count = t->recCount(); n <= count; ++n) {
    if (!t->go(n, err)) return failed(file);
    if (t->deleted() || trimmed(t->get(tipo, err).asText()) != "G" || trimmed(t->get(codice, err).asText()) != "000")
      continue;
    std::string flags = t->get(descr, err).textCopy();
    // The first twelve characters are replaced by the open flags. A shorter DESCR loses all its
    // text to them.
    flags.replace(0, std::min(flags.size(), size_t{12}), journal::MonthFreeze::kOpenFlags);
    if (!t->put(descr, Value::text(flags), err)) return failed(file);
  }
  // The table is flushed before it is closed; a failure at either step names the file.
  if (!t->flush(err) || !t->close(err)) return failed(file);
  return common::Outcome::done();
}

common::Outcome emptyTable(files::FileSystem& fs, const std::string& path, const std::string& file) {
  Ref<ErrorObject> err;
  std::unique_ptr<dbf::Table> t = openExclusive(fs, path, err);
  if (!t || !t->zap(err) || !t->close(err)) return failed(file);
  return common::Outcome::done();
}

}  // namespace

common::Outcome startNewYear(files::FileSystem& fs, const std::string& folder, const std::string& code) {
  // A slash is added to the folder only when it lacks one, so the file name can be joined to it.
  const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  // fileInFolder gives the file's name as it is found in the folder, or empty when the table is
  // absent; an absent table is skipped.
  if (const std::string tab = fileInFolder(folder, "tab" + code + ".dbf"); !tab.empty()) {
    common::Outcome out = openMonths(fs, base + tab, tab);
    // A failure on the code table returns before the progressives are touched.
    if (!out.ok()) return out;
  }
  if (const std::string prg = fileInFolder(folder, "prg" + code + ".dbf"); !prg.empty())
    return emptyTable(fs, base + prg, prg);
  return common::Outcome::done();
}

}  // namespace kob::archives
