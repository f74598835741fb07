// Writing of the municipalities table `com`.
#include "books/common/municipality_table.h"

#include <memory>

#include "books/common/data_paths.h"
#include "platform/dbf/table.h"
#include "platform/dbf/table_error.h"

namespace kob::common {
namespace {

constexpr const char* kNation = "IT";

// The row's texts in field order.
std::vector<std::string_view> textsOf(const MunicipalityRow& r) {
  // The eight texts follow the order of fields(), with CODNAZ always "IT" and PREF always empty.
  // fits and putRow index the texts by field position, so the two lists must stay in step.
  return {r.code, r.name, r.province, r.cadastral, r.region, kNation, r.postcode, ""};
}

// A text longer than its field would be cut: the row is refused instead.
bool fits(const MunicipalityRow& r, const std::vector<dbf::FieldDef>& fields, Ref<ErrorObject>& err) {
  std::vector<std::string_view> texts = textsOf(r);
  for (size_t i = 0; i < fields.size(); ++i) {
    // A text exactly as long as its field passes: a 35-character name fits COMUNE, while 36
    // characters is refused.
    if (texts[i].size() <= static_cast<size_t>(fields[i].length)) continue;
    err = makeError(eg::kDataWidth, 0, "KOB", "Archivio comuni: " + fields[i].name + " troppo lungo (" +
                                                  std::string(texts[i]) + ")", "COM");
    return false;
  }
  return true;
}

bool putRow(dbf::Table& t, const MunicipalityRow& r, Ref<ErrorObject>& err) {
  std::vector<std::string_view> texts = textsOf(r);
  for (size_t i = 0; i < texts.size(); ++i)
    if (!t.put(static_cast<int>(i), Value::text(texts[i]), err)) return false;
  // The record is flushed once per row, after its last field has been put.
  return t.flush(err);
}

}  // namespace

std::vector<dbf::FieldDef> MunicipalityTable::fields() {
  return {{"CODICE", 'C', 6}, {"COMUNE", 'C', 35},  {"PROVINCIA", 'C', 2}, {"CATASTO", 'C', 4},
          {"CODREG", 'C', 3}, {"CODNAZ", 'C', 3}, {"CAP", 'C', 5},        {"PREF", 'C', 4}};
}

bool MunicipalityTable::write(files::FileSystem& fs, std::string_view path, const std::vector<MunicipalityRow>& rows,
                              Ref<ErrorObject>& err) {
  for (const MunicipalityRow& r : rows)
    if (!fits(r, fields(), err)) return false;
  // Every row is checked before the table is created, so a row that is too long leaves the disk
  // untouched.
  if (!dbf::Table::create(fs, path, fields(), 64, err)) return false;
  dbf::TableOptions opt;
  // The new table is opened exclusively and without an index, filled by append and putRow row by
  // row, then committed. Each failing step returns false with err set.
  opt.exclusive = true;
  opt.autoOpenIndex = false;
  std::unique_ptr<dbf::Table> t = dbf::Table::open(fs, path, opt, err);
  if (!t) return false;
  for (const MunicipalityRow& r : rows) {
    bool refused = false;
    if (!t->append(false, refused, err) || !putRow(*t, r, err)) return false;
  }
  return t->commit(err);
}

bool MunicipalityTable::hasRecords(files::FileSystem& fs, const std::string& path) {
  // A missing file counts as having no records, so ensure goes on and writes it.
  if (!fs.exists(path)) return false;
  dbf::TableOptions opt;
  opt.readOnly = true;
  opt.autoOpenIndex = false;
  Ref<ErrorObject> err;
  std::unique_ptr<dbf::Table> t = dbf::Table::open(fs, path, opt, err);
  return !t || t->recCount() > 0;  // a table that cannot be read is not ours to replace
}

bool MunicipalityTable::ensure(Runtime& rt) {
  files::FileSystem& fs = rt.service<files::FileSystem>();
  std::string path = dbf::Table::tablePath(DataPaths(rt).common("com"));
  // Nothing is written when the table holds records or cannot be opened; ensure reports true.
  if (hasRecords(fs, path)) return true;
  std::string problem;
  std::vector<MunicipalityRow> rows = MunicipalitySource::parse(shippedMunicipalities(), problem);
  Ref<ErrorObject> err;
  // An empty result is an error even when `problem` is empty, as it is for a source with only its
  // header line.
  if (rows.empty()) err = makeError(eg::kCreate, 0, "KOB", "Archivio comuni: " + problem, "COM");
  std::error_code ec;
  if (!err) {
    // The index of an empty table would not match the new records.
    if (!fs.makeDirs(DataPaths(rt).common(), ec) || !fs.eraseIfPresent(dbf::Table::indexPath(path), ec))
      err = dbf::tableError(eg::kCreate, dbf::sub::kCreate, ec.value(), path, "Impossibile preparare l'archivio dei comuni", "COM");
  }
  // write runs only while no error is set, and it sets err itself when it fails.
  if (!err && write(fs, path, rows, err)) return true;
  // Any error gets the table's path as its file name and is raised, and the function returns
  // false.
  if (err) {
    err->fileName = path;
    rt.raise(err);
  }
  return false;
}

}  // namespace kob::common
