// The new table built beside the old one, then swapped in whole.
#include "books/archives/table_restructure.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/text.h"
#include "platform/dbf/table.h"
#include "platform/dbf/work_area.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/filesystem.h"
#include "platform/lang/runtime.h"
#include "vorlan/data/table_definition.h"
#include "vorlan/data/table_paths.h"

namespace kob::archives {

namespace {

SwapHook swapHook = nullptr;

std::string failText(std::string_view alias) { return "   ERRORE IN ALLINEAMENTO ARCHIVIO " + std::string(alias); }

// The files of one table: table, memo and index paths.
struct TableFiles {
  std::string table, memo, index;
  explicit TableFiles(const std::string& base)
      : table(dbf::Table::tablePath(base)), memo(dbf::Table::memoPath(table)), index(dbf::Table::indexPath(table)) {}
};

void eraseFiles(files::FileSystem& fs, const TableFiles& f) {
  std::error_code ec;
  for (const std::string* p : {&f.table, &f.memo, &f.index}) (void)fs.eraseIfPresent(*p, ec);
}

bool sameFields(const std::vector<dbf::FieldDef>& a, const std::vector<dbf::FieldDef>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upperAscii(a[i].name) != upperAscii(b[i].name) || a[i].type != b[i].type || a[i].length != b[i].length ||
        a[i].decimals != b[i].decimals)
      return false;
  return true;
}

// The fields of a table file as stored; nothing when it cannot be opened.
std::optional<std::vector<dbf::FieldDef>> storedFields(dbf::WorkAreas& areas, const std::string& table) {
  dbf::WorkArea* a = areas.use(table, "__STRUCT", false, true, areas.freeArea());
  if (!a) return std::nullopt;
  std::vector<dbf::FieldDef> out = a->table().layout().fields();
  areas.close(a->number());
  return out;
}

void closeAlias(dbf::WorkAreas& areas, std::string_view alias) {
  if (dbf::WorkArea* a = areas.find(alias)) areas.close(a->number());
}

// Renames done so far, undone in reverse on failure.
class Moves {
 public:
  explicit Moves(files::FileSystem& fs) : fs_(fs) {}
  bool move(const std::string& from, const std::string& to) {
    std::error_code ec;
    if (!fs_.exists(from)) return true;
    if (!fs_.rename(from, to, ec)) return false;
    done_.emplace_back(from, to);
    return true;
  }
  void undo() {
    std::error_code ec;
    for (auto it = done_.rbegin(); it != done_.rend(); ++it) (void)fs_.rename(it->second, it->first, ec);
    done_.clear();
  }

 private:
  files::FileSystem& fs_;
  std::vector<std::pair<std::string, std::string>> done_;
};

// The old files aside as "olddbf", the new ones under the table's names,
// the old index dropped (it is rebuilt at the next open); all or nothing.
bool swapIn(files::FileSystem& fs, const TableFiles& now, const TableFiles& built, const TableFiles& old) {
  Moves moves(fs);
  const bool ok = moves.move(now.table, old.table) && moves.move(now.memo, old.memo) &&
                  (!swapHook || swapHook(SwapPoint::OldMovedAside)) && moves.move(built.table, now.table) &&
                  moves.move(built.memo, now.memo);
  if (!ok) {
    moves.undo();
    return false;
  }
  std::error_code ec;
  (void)fs.eraseIfPresent(now.index, ec);
  eraseFiles(fs, old);
  return true;
}

using Fill = std::function<bool(dbf::WorkAreas&, dbf::WorkArea& built, const std::string& oldTable)>;

// Every record of the old table in file order (never in the order of an
// index it carries), fields by name where the kind agrees, deleted ones
// kept deleted: record numbers stay what they were.
bool appendAll(dbf::WorkAreas& areas, dbf::WorkArea& built, const std::string& oldTable) {
  dbf::WorkArea* src = areas.use(oldTable, "__OLDDBF", true, true, areas.freeArea());
  if (!src) return false;
  src->setOrder(0);
  const std::vector<dbf::FieldDef>& from = src->table().layout().fields();
  const std::vector<dbf::FieldDef>& to = built.table().layout().fields();
  std::vector<int> map;
  for (const dbf::FieldDef& f : to) map.push_back(src->fieldPos(f.name) - 1);
  bool ok = true;
  for (src->goTop(); ok && !src->eof(); src->skip(1)) {
    ok = built.append(false);
    for (size_t i = 0; ok && i < map.size(); ++i) {
      if (map[i] < 0) continue;
      const char a = from[static_cast<size_t>(map[i])].type, b = to[i].type;
      if (a == b || (a == 'M' && b == 'C') || (a == 'C' && b == 'M')) built.put(static_cast<int>(i), src->get(map[i]));
    }
    if (ok && src->deleted()) built.setDeleted(true);
  }
  ok = built.commit() && ok;
  areas.close(src->number());
  return ok;
}

// The first record of the old table only, fields by name.
bool copyFirst(dbf::WorkAreas& areas, dbf::WorkArea& built, const std::string& oldTable) {
  dbf::WorkArea* src = areas.use(oldTable, "__OLDIVA", true, true, areas.freeArea());
  if (!src) return false;
  bool ok = src->goTop() && built.append(false);
  for (int i = 0; ok && i < built.fieldCount(); ++i) {
    const int from = src->fieldPos(built.table().layout().fields()[static_cast<size_t>(i)].name);
    if (from > 0 && !src->eof()) built.put(i, src->get(from - 1));
  }
  ok = ok && built.commit();
  areas.close(src->number());
  return ok;
}

// Every record of the built table through `convert`.
bool convertAll(dbf::WorkArea& built, const RecordConvert& convert) {
  bool ok = true;
  for (built.goTop(); ok && !built.eof(); built.skip(1)) ok = built.lockRecord(built.recno(), false) && convert(built);
  return built.commit() && ok;
}

// How a table is rebuilt: to the dictionary's fields only when the stored
// ones differ, to the dictionary's fields always, or with its stored fields.
enum class Rebuild { WhenChanged, ToDictionary, KeepFields };

// The table rebuilt beside the old one and swapped in whole.
common::Outcome rebuild(Runtime& rt, std::string_view alias, const Fill& fill, Rebuild how = Rebuild::WhenChanged) {
  std::optional<data::TableDefinition> def = data::readTableDefinition(rt, alias);
  if (!def) return common::Outcome::refused(failText(alias));
  auto& areas = rt.service<dbf::WorkAreas>();
  files::FileSystem& fs = areas.fileSystem();
  closeAlias(areas, alias);
  const TableFiles now(data::filePath(rt, def->file));
  const std::string folder = std::filesystem::path(now.table).parent_path().string();
  const TableFiles built(folder + "/newdbf"), old(folder + "/olddbf");
  eraseFiles(fs, built);
  eraseFiles(fs, old);
  if (!fs.exists(now.table)) return common::Outcome::done();  // made at its first opening
  std::optional<std::vector<dbf::FieldDef>> stored = storedFields(areas, now.table);
  if (!stored) return common::Outcome::refused(failText(alias));
  if (how == Rebuild::WhenChanged && sameFields(*stored, def->fields)) return common::Outcome::done();
  bool ok = areas.create(built.table, how == Rebuild::KeepFields ? *stored : def->fields);
  if (ok) {
    dbf::WorkArea* w = areas.use(built.table, "__NEWDBF", true, false, areas.freeArea());
    ok = w && fill(areas, *w, now.table);
    if (w) ok = areas.close(w->number()) && ok;
  }
  if (!ok || !swapIn(fs, now, built, old)) {
    eraseFiles(fs, built);
    return common::Outcome::refused(failText(alias));
  }
  return common::Outcome::done();
}

}  // namespace

void setSwapHook(SwapHook hook) { swapHook = hook; }

bool hasDictionaryStructure(Runtime& rt, std::string_view alias) {
  std::optional<data::TableDefinition> def = data::readTableDefinition(rt, alias);
  if (!def) return false;
  auto& areas = rt.service<dbf::WorkAreas>();
  const TableFiles now(data::filePath(rt, def->file));
  if (!areas.fileSystem().exists(now.table)) return true;
  std::optional<std::vector<dbf::FieldDef>> stored = storedFields(areas, now.table);
  return stored && sameFields(*stored, def->fields);
}

common::Outcome restructureAnnualVat(Runtime& rt) { return rebuild(rt, "iva", copyFirst); }

common::Outcome rewriteTable(Runtime& rt, std::string_view alias, bool toDictionary, const RecordConvert& convert) {
  auto fill = [&](dbf::WorkAreas& areas, dbf::WorkArea& built, const std::string& oldTable) {
    return appendAll(areas, built, oldTable) && convertAll(built, convert);
  };
  return rebuild(rt, lowerAscii(trimmed(alias)), fill, toDictionary ? Rebuild::ToDictionary : Rebuild::KeepFields);
}

common::Outcome restructureTable(Runtime& rt, std::string_view alias) {
  if (lowerAscii(trimmed(alias)) == "iva") return restructureAnnualVat(rt);
  return rebuild(rt, lowerAscii(trimmed(alias)), appendAll);
}

}  // namespace kob::archives
