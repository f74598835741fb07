// The read-only walk of one table of a company folder.
#include "books/common/table_reader.h"

#include "platform/core/text.h"

namespace kob::books {

// The table is opened read-only without its index, so records come in record-number order. On
// failure table_ stays null and err_ holds the reason.
TableReader::TableReader(files::FileSystem& fs, const std::string& path) {
  dbf::TableOptions opt;
  opt.readOnly = true;
  opt.autoOpenIndex = false;
  table_ = dbf::Table::open(fs, dbf::Table::tablePath(path), opt, err_);
}

// The error's description is preferred over its summary, and the file name is appended in
// parentheses when it is known.
std::string TableReader::problem() const {
  if (!err_) return "errore sconosciuto";
  std::string s = err_->description.empty() ? err_->summary() : err_->description;
  if (!err_->fileName.empty()) s += " (" + err_->fileName + ")";
  return s;
}

// Record numbers run from 1 to the count read once at the start. Deleted records are skipped, and
// an error set during a visit, for example by value(), stops the walk.
bool TableReader::each(const std::function<void(TableReader&)>& visit) {
  const uint32_t count = table_->recCount();
  for (uint32_t n = 1; n <= count; ++n) {
    if (!table_->go(n, err_)) return false;
    if (table_->deleted()) continue;
    visit(*this);
    if (err_) return false;
  }
  return true;
}

// The index is cached by pointer, not by string content. A negative index means the table has no
// such field, and the result is an empty Value.
Value TableReader::value(const char* field) {
  auto [it, fresh] = fields_.try_emplace(field, 0);
  if (fresh) it->second = table_->layout().fieldIndex(field);
  return it->second < 0 ? Value() : table_->get(it->second, err_);
}

std::string TableReader::text(const char* field) {
  Value v = value(field);
  return v.isText() ? v.textCopy() : std::string();
}

std::string TableReader::trimmed(const char* field) { return std::string(trimRight(text(field))); }

bool readOptionalTable(files::FileSystem& fs, const std::string& path, const std::string& what, std::string& problem,
                       const std::function<void(TableReader&)>& visit) {
  // A missing table is not an error: nothing is visited and true is returned.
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

}  // namespace kob::books
