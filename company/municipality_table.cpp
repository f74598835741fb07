// Writing of the municipalities table `com`.
#include "company/municipality_table.h"

#include <memory>

#include "company/data_paths.h"
#include "platform/dbf/table.h"

namespace kob::company {
namespace {

constexpr const char* kNation = "IT";

// Writes the eight fields in the order of fields(). The null slot 5 (CODNAZ) gets "IT" and the
// null slot 7 (PREF) gets "". Each record is flushed before the next is appended.
bool putRow(dbf::Table& t, const MunicipalityRow& r, Ref<ErrorObject>& err) {
  const std::string* texts[] = {&r.code, &r.name, &r.province, &r.cadastral, &r.region, nullptr, &r.postcode, nullptr};
  for (int i = 0; i < 8; ++i) {
    Value v = Value::text(texts[i] ? std::string_view(*texts[i]) : std::string_view(i == 5 ? kNation : ""));
    if (!t.put(i, v, err)) return false;
  }
  return t.flush(err);
}

}  // namespace

// The order here must match the texts array of putRow, which writes by position 0 to 7.
std::vector<dbf::FieldDef> MunicipalityTable::fields() {
  return {{"CODICE", 'C', 6}, {"COMUNE", 'C', 35},  {"PROVINCIA", 'C', 2}, {"CATASTO", 'C', 4},
          {"CODREG", 'C', 3}, {"CODNAZ", 'C', 3}, {"CAP", 'C', 5},        {"PREF", 'C', 4}};
}

bool MunicipalityTable::write(files::FileSystem& fs, std::string_view path, const std::vector<MunicipalityRow>& rows,
                              Ref<ErrorObject>& err) {
  if (!dbf::Table::create(fs, path, fields(), 64, err)) return false;
  dbf::TableOptions opt;
  opt.exclusive = true;
  opt.autoOpenIndex = false;
  // The new table is opened exclusively and without its index, only to be filled.
  std::unique_ptr<dbf::Table> t = dbf::Table::open(fs, path, opt, err);
  if (!t) return false;
  for (const MunicipalityRow& r : rows) {
    bool refused = false;
    // The first failed append or field write stops the fill, with `err` describing it. A refused
    // append is not checked here.
    if (!t->append(false, refused, err) || !putRow(*t, r, err)) return false;
  }
  return t->commit(err);
}

bool MunicipalityTable::ensure(Runtime& rt) {
  files::FileSystem& fs = rt.service<files::FileSystem>();
  std::string path = dbf::Table::tablePath(DataPaths(rt).common("com"));
  // An existing table is kept as it is, without reading its content.
  if (fs.exists(path)) return true;
  std::string problem;
  std::vector<MunicipalityRow> rows = MunicipalitySource::parse(shippedMunicipalities(), problem);
  Ref<ErrorObject> err;
  // A source that yields no rows is an error, even one with a correct header and no data.
  if (rows.empty()) err = makeError(eg::kCreate, 0, "KOB", "Archivio comuni: " + problem, "COM");
  std::error_code ec;
  std::string folder = DataPaths(rt).common();
  // An error from makeDirs goes to `ec` and is ignored. A folder that cannot be made shows up as
  // the failure of write().
  if (!err && !folder.empty()) fs.makeDirs(folder, ec);
  if (!err && write(fs, path, rows, err)) return true;
  if (err) {
    // The raised error names the table path, whether it arose in the parse or in the write.
    err->fileName = path;
    rt.raise(err);
  }
  return false;
}

}  // namespace kob::company
