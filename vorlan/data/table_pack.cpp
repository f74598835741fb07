// Packing a table through a work copy swapped in when complete.
#include "vorlan/data/table_pack.h"

#include <memory>
#include <string>

#include "platform/dbf/table.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/filesystem.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/user_prompts.h"

namespace kob::data {
namespace {

// The table and memo file of a table path (without its extension).
struct TableFiles {
  std::string dbf;
  std::string fpt;
  explicit TableFiles(const std::string& base)
      : dbf(dbf::Table::tablePath(base)), fpt(dbf::Table::memoPath(dbf::Table::tablePath(base))) {}
};

bool moveFiles(files::FileSystem& fs, const TableFiles& from, const TableFiles& to) {
  std::error_code ec;
  if (!fs.rename(from.dbf, to.dbf, ec)) return false;
  if (fs.exists(from.fpt) && !fs.rename(from.fpt, to.fpt, ec)) {
    fs.rename(to.dbf, from.dbf, ec);
    return false;
  }
  return true;
}

void eraseFiles(files::FileSystem& fs, const TableFiles& f) {
  std::error_code ec;
  fs.erase(f.dbf, ec);
  fs.erase(f.fpt, ec);
}

// Puts back what an interrupted pack left; false when it cannot.
bool recoverLeftovers(files::FileSystem& fs, const TableFiles& table, const TableFiles& old, const TableFiles& work) {
  if (fs.exists(old.dbf)) {
    if (!fs.exists(table.dbf)) {
      if (!moveFiles(fs, old, table)) return false;
    } else {
      eraseFiles(fs, old);
    }
  }
  if (fs.exists(work.dbf)) eraseFiles(fs, work);
  return true;
}

// Copies the live records of `src` into a new table at `work`.
bool copyLive(Runtime& rt, dbf::Table& src, const std::string& work, const std::string& file) {
  auto& fs = rt.service<files::FileSystem>();
  Ref<ErrorObject> err;
  std::vector<dbf::FieldDef> fields = src.layout().fields();
  if (!dbf::Table::create(fs, work, fields, rt.settings().memoBlockSize, err)) return false;
  dbf::TableOptions opt;
  opt.exclusive = true;
  opt.autoOpenIndex = false;
  std::unique_ptr<dbf::Table> dst = dbf::Table::open(fs, work, opt, err);
  if (!dst) return false;
  ProgressWindow progress(rt, "\xA7Ricostruzione archivio\xA7" + file + "\xA7in corso...\xA7\xA7    % completata\xA7");
  uint32_t count = src.recCount();
  const int nf = static_cast<int>(fields.size());
  for (uint32_t n = 1; n <= count; ++n) {
    if (!src.go(n, err)) return false;
    progress.update(n, count);
    if (src.deleted()) continue;
    bool refused = false;
    if (!dst->append(false, refused, err)) return false;
    for (int f = 0; f < nf; ++f) {
      Value v = src.get(f, err);
      if (err || !dst->put(f, v, err)) return false;
    }
  }
  return dst->commit(err);
}

}  // namespace

bool packTable(Runtime& rt, std::string_view file, std::string_view alias, std::string_view driver) {
  auto& areas = rt.service<dbf::WorkAreas>();
  auto& fs = rt.service<files::FileSystem>();
  std::string path = dbf::Table::tablePath(areas.resolvePath(file));
  std::string base = path.substr(0, path.size() - 4);
  TableFiles table(base), old(base + "__old__"), work(base + "__temp__");
  if (!recoverLeftovers(fs, table, old, work)) return false;
  if (!fs.exists(table.dbf)) return true;  // nothing to pack; the open creates it
  if (!netUse(rt, {path, std::string(alias), true, std::string(driver), nullptr})) return false;
  int area = areas.currentNumber();
  bool copied = copyLive(rt, areas.current()->table(), work.dbf, std::string(file));
  areas.close(area);
  if (!copied) {
    eraseFiles(fs, work);
    return false;
  }
  if (!moveFiles(fs, table, old)) {
    eraseFiles(fs, work);
    return false;
  }
  if (!moveFiles(fs, work, table)) {
    moveFiles(fs, old, table);
    return false;
  }
  eraseFiles(fs, old);
  std::error_code ec;
  fs.erase(dbf::Table::indexPath(table.dbf), ec);
  return true;
}

}  // namespace kob::data
