// Packing a table through a work copy swapped in when complete.
#include "vorlan/data/table_pack.h"

#include <memory>
#include <string>

#include "platform/dbf/table.h"
#include "platform/dbf/table_error.h"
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

bool moveFiles(files::FileSystem& fs, const TableFiles& from, const TableFiles& to, std::error_code& ec) {
  if (!fs.rename(from.dbf, to.dbf, ec)) return false;
  if (fs.exists(from.fpt) && !fs.rename(from.fpt, to.fpt, ec)) {
    std::error_code back;
    if (!fs.rename(to.dbf, from.dbf, back)) {
      // the first failure is the one reported; recovery of leftovers puts it back
    }
    return false;
  }
  return true;
}

bool eraseFiles(files::FileSystem& fs, const TableFiles& f, std::error_code& ec) {
  return fs.eraseIfPresent(f.dbf, ec) && fs.eraseIfPresent(f.fpt, ec);
}

// Puts back what an interrupted pack left; false when it cannot.
bool recoverLeftovers(files::FileSystem& fs, const TableFiles& table, const TableFiles& old, const TableFiles& work,
                      std::error_code& ec) {
  if (fs.exists(old.dbf)) {
    if (!fs.exists(table.dbf)) {
      if (!moveFiles(fs, old, table, ec)) return false;
    } else if (!eraseFiles(fs, old, ec)) {
      return false;
    }
  }
  return !fs.exists(work.dbf) || eraseFiles(fs, work, ec);
}

// Copies the live records of `src` into a new table at `work`, left open
// exclusively (and so locked) in `dst`.
bool copyLive(Runtime& rt, dbf::Table& src, const std::string& work, const std::string& file,
              std::unique_ptr<dbf::Table>& dst, Ref<ErrorObject>& err) {
  auto& fs = rt.service<files::FileSystem>();
  std::vector<dbf::FieldDef> fields = src.layout().fields();
  if (!dbf::Table::create(fs, work, fields, rt.settings().memoBlockSize, err)) return false;
  dbf::TableOptions opt;
  opt.exclusive = true;
  opt.autoOpenIndex = false;
  dst = dbf::Table::open(fs, work, opt, err);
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

Ref<ErrorObject> fileError(const std::string& path, const std::error_code& ec) {
  return dbf::tableError(eg::kWrite, dbf::sub::kWrite, ec.value(), path, "Ricostruzione dell'archivio non riuscita",
                         "VRL_DBPACK");
}

}  // namespace

bool packTable(Runtime& rt, std::string_view file, std::string_view alias, std::string_view driver) {
  auto& areas = rt.service<dbf::WorkAreas>();
  auto& fs = rt.service<files::FileSystem>();
  std::string path = dbf::Table::tablePath(areas.resolvePath(file));
  std::string base = path.substr(0, path.size() - 4);
  TableFiles table(base), old(base + "__old__"), work(base + "__temp__");
  std::error_code ec;
  if (!fs.exists(table.dbf)) {
    // Only an interrupted pack can have left the table under another name;
    // nobody can have it open under its own.
    if (!recoverLeftovers(fs, table, old, work, ec)) return rt.raise(fileError(table.dbf, ec)), false;
    if (!fs.exists(table.dbf)) return true;  // nothing to pack; the open creates it
  }
  // From here the table is held exclusively until the copy has its name.
  if (!netUse(rt, {path, std::string(alias), true, std::string(driver), nullptr})) return false;
  int area = areas.currentNumber();
  Ref<ErrorObject> err;
  std::unique_ptr<dbf::Table> copy;
  bool ok = recoverLeftovers(fs, table, old, work, ec);
  if (!ok) err = fileError(work.dbf, ec);
  ok = ok && copyLive(rt, areas.current()->table(), work.dbf, std::string(file), copy, err);
  // The old index goes before the copy takes the name, so that nobody opens
  // the new records with it; the copy stays open (locked) across the renames.
  if (ok && !fs.eraseIfPresent(dbf::Table::indexPath(table.dbf), ec)) err = fileError(table.dbf, ec), ok = false;
  if (ok && !moveFiles(fs, table, old, ec)) err = fileError(table.dbf, ec), ok = false;
  if (ok && !moveFiles(fs, work, table, ec)) {
    err = fileError(work.dbf, ec);
    std::error_code back;
    if (!moveFiles(fs, old, table, back)) {
      // the leftovers are recovered at the next pack
    }
    ok = false;
  }
  Ref<ErrorObject> closeErr;
  if (copy && !copy->close(closeErr)) {
    if (!err) err = closeErr;
    ok = false;
  }
  copy.reset();
  if (!areas.close(area)) ok = false;
  if (ok && !eraseFiles(fs, old, ec)) err = fileError(old.dbf, ec), ok = false;
  if (!ok) {
    std::error_code ignored;
    if (copy == nullptr && fs.exists(work.dbf) && !eraseFiles(fs, work, ignored)) {
      // what is left is cleared at the next pack
    }
    if (err) rt.raise(err);
  }
  return ok;
}

}  // namespace kob::data
