// Reading a record of a company's code table from its file.
#include "books/common/code_table_file.h"

#include <memory>

#include "platform/core/text.h"
#include "platform/dbf/table.h"

namespace kob::common {

std::optional<CodeTableRecord> CodeTableFile::find(files::FileSystem& fs, std::string_view folder,
                                                   std::string_view companyCode, std::string_view kind,
                                                   std::string_view code) {
  std::string base(folder);
  // Appends a slash only when needed. An empty folder gives a bare file name.
  if (!base.empty() && base.back() != '/') base += '/';
  dbf::TableOptions opt;
  opt.readOnly = true;
  // Opened read-only and without its index, so records are scanned in natural order.
  opt.autoOpenIndex = false;
  Ref<ErrorObject> err;
  std::unique_ptr<dbf::Table> t =
      dbf::Table::open(fs, dbf::Table::tablePath(base + "tab" + std::string(companyCode)), opt, err);
  if (!t) return std::nullopt;
  const dbf::DbfLayout& layout = t->layout();
  const int tipo = layout.fieldIndex("TIPO"), codice = layout.fieldIndex("CODICE");
  const int descr = layout.fieldIndex("DESCR"), filler = layout.fieldIndex("FILLER");
  // TIPO, CODICE and DESCR are required. FILLER may be absent, and then it reads as "".
  if (tipo < 0 || codice < 0 || descr < 0) return std::nullopt;
  for (uint32_t n = 1, count = t->recCount(); n <= count; ++n) {
    // A record that cannot be reached ends the search with nothing, even if a later record would
    // match.
    if (!t->go(n, err)) return std::nullopt;
    // Deleted records are skipped, and both sides are trimmed, so "000" matches a stored "000 ".
    // The first live match is returned.
    if (t->deleted() || trimmed(t->get(tipo, err).asText()) != trimmed(kind) ||
        trimmed(t->get(codice, err).asText()) != trimmed(code))
      continue;
    return CodeTableRecord{t->get(descr, err).textCopy(), filler < 0 ? std::string() : t->get(filler, err).textCopy()};
  }
  return std::nullopt;
}

std::string CodeTableFile::companyName(files::FileSystem& fs, std::string_view folder, std::string_view companyCode) {
  const std::optional<CodeTableRecord> r = find(fs, folder, companyCode, "A", "000");
  if (!r) return {};
  // The parts are joined and then trimmed again, so an empty FILLER leaves no trailing blank:
  // "ROSSI " and "" give "ROSSI".
  return trimmed(trimmed(r->descr) + " " + trimmed(r->filler));
}

}  // namespace kob::common
