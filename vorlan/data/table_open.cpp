// Opening tables by dictionary name, with the recovery of the open.
#include "vorlan/data/table_open.h"

#include <optional>
#include <utility>

#include "platform/dbf/table.h"
#include "platform/dbf/table_error.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/filesystem.h"
#include "vorlan/data/last_definition.h"
#include "vorlan/data/table_indexes.h"
#include "vorlan/data/table_pack.h"
#include "vorlan/data/table_paths.h"
#include "vorlan/data/user_prompts.h"

namespace kob::data {
namespace {

constexpr int kMaxRounds = 50;  // attempts of one NETUSE, questions included

enum class Fault { Missing, Damaged, MemoMissing, Locked, Other };

bool claimedTemporary(Runtime& rt, const std::string& file, const std::string& path) {
  if (!rt.service<TempTables>().isTemporary(file)) return false;
  std::error_code ec;
  files::File f = rt.service<files::FileSystem>().open(path, files::kRead, ec);
  if (ec) return false;
  const uint64_t size = f.size(ec);
  return !ec && size == 0;
}

Fault classify(Runtime& rt, const ErrorObject& e, const std::string& file) {
  if (e.subsystem != dbf::kSubsystem) return Fault::Other;
  const int sub = e.subCode;
  if (sub == dbf::sub::kTableOpen && e.genCode == eg::kOpen && e.osCode == dbf::oscode::kSharing)
    return Fault::Locked;
  if (sub == dbf::sub::kMemoOpen && e.genCode == eg::kOpen && e.osCode == dbf::oscode::kNotFound)
    return Fault::MemoMissing;
  bool tableLike = sub == dbf::sub::kTableOpen || sub == dbf::sub::kDataWidth || sub == dbf::sub::kDataType ||
                   sub == dbf::sub::kCorrupt;
  if (!tableLike || (e.osCode != dbf::oscode::kNotFound && e.osCode != 0)) return Fault::Other;
  // Only a file that is really not there is created; any other is left alone,
  // but for the empty file that claims a temporary name until its table is made.
  std::string path = dbf::Table::tablePath(rt.service<dbf::WorkAreas>().resolvePath(file));
  if (!rt.service<files::FileSystem>().exists(path)) return Fault::Missing;
  return claimedTemporary(rt, file, path) ? Fault::Missing : Fault::Damaged;
}

// One open attempt; the error, when there is one, is caught and returned.
Ref<ErrorObject> tryUse(Runtime& rt, const UseRequest& req, bool exclusive) {
  Ref<ErrorObject> caught;
  Runtime::HandlerScope scope(rt, [&caught](Runtime&, ErrorObject& e) -> std::optional<Value> {
    if (!caught) caught = Ref<ErrorObject>(&e);
    return Value::logical(false);
  });
  auto& areas = rt.service<dbf::WorkAreas>();
  dbf::WorkArea* wa = areas.use(req.file, req.alias, exclusive, false);
  if (wa && !caught) return {};
  // Opened, then failed: not left half open (a failure to close is caught too).
  if (wa && !areas.close(wa->number()) && !caught)
    caught = makeError(eg::kClose, dbf::sub::kWrite, dbf::kSubsystem, "Chiusura dell'archivio non riuscita", "NETUSE");
  if (!caught) caught = makeError(eg::kOpen, dbf::sub::kTableOpen, dbf::kSubsystem, "Impossibile aprire l'archivio", "NETUSE");
  return caught;
}

bool eraseTableFiles(Runtime& rt, const std::string& file) {
  auto& fs = rt.service<files::FileSystem>();
  std::string table = dbf::Table::tablePath(rt.service<dbf::WorkAreas>().resolvePath(file));
  std::error_code ec;
  for (const std::string& f : {table, dbf::Table::memoPath(table), dbf::Table::indexPath(table)})
    if (!fs.eraseIfPresent(f, ec)) {
      rt.raise(dbf::tableError(eg::kWrite, dbf::sub::kWrite, ec.value(), f, "Impossibile cancellare il file", "NETUSE"));
      return false;
    }
  return true;
}

bool giveUp(Runtime& rt) {
  rt.service<dbf::WorkAreas>().setNetErr(true);
  return false;
}

bool needsIndexes(dbf::WorkArea& wa, const TableDefinition& def, bool rebuild) {
  return rebuild || static_cast<int>(def.indexes.size()) != wa.orderCount() ||
         wa.table().indexState() != dbf::IndexState::Sound;
}

// Damage found in an index is said, and its rebuild asked for; an index that
// a stopped writer left half updated, or that differs from the definition,
// is rebuilt without asking.
bool rebuildAgreed(Runtime& rt, dbf::WorkArea& wa, const std::string& alias) {
  if (wa.table().indexState() != dbf::IndexState::Damaged) return true;
  const Ref<ErrorObject>& why = wa.table().indexError();
  return askNoYes(rt, "Indice dell'archivio " + alias + " danneggiato" + (why ? ": " + why->description : "") +
                          ".\nConfermi la ricostruzione dell'indice?");
}

// The table opened as asked, its index file left closed: the engine is told
// not to open it for this open alone.
bool useWithoutIndex(Runtime& rt, const UseRequest& use) {
  struct Restore {
    bool& setting;
    bool old;
    ~Restore() { setting = old; }
  } restore{rt.settings().autOpen, std::exchange(rt.settings().autOpen, false)};
  return netUse(rt, use);
}

// What became of an open area of the alias asked for: kept (and selected),
// closed or never open (so that the caller opens it), or its close failed.
enum class OpenArea { kept, toOpen, failed };

OpenArea keepOrClose(Runtime& rt, std::string_view alias, bool reopen) {
  auto& areas = rt.service<dbf::WorkAreas>();
  dbf::WorkArea* wa = areas.find(alias);
  if (!wa) return OpenArea::toOpen;
  if (!reopen) {
    areas.select(wa->number());
    return OpenArea::kept;
  }
  return areas.close(wa->number()) ? OpenArea::toOpen : OpenArea::failed;
}

// Every name of the list ("\xA7"-joined, "*" in front: exclusively) opened
// by `open(name, exclusive)`; at the first failure every open table is
// closed and false is returned.
template <class Open>
bool openList(Runtime& rt, std::string_view list, Open&& open) {
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find('\xA7', start);
    if (end == std::string_view::npos) end = list.size();
    std::string_view item = list.substr(start, end - start);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    bool exclusive = !item.empty() && item.front() == '*';
    if (exclusive) item.remove_prefix(1);
    if (!item.empty() && !open(item, exclusive)) {
      if (!rt.service<dbf::WorkAreas>().closeAll()) {
        // the failure to close was raised; the open failed all the same
      }
      return false;
    }
    start = end + 1;
  }
  return true;
}

}  // namespace

bool createTable(Runtime& rt, std::string_view file, const TableDefinition& def) {
  // The engine drops an index file left from an earlier table of the name.
  return rt.service<dbf::WorkAreas>().create(file, def.fields);
}

bool netUse(Runtime& rt, const UseRequest& req) {
  auto& areas = rt.service<dbf::WorkAreas>();
  bool shared = !req.exclusive && areas.network() && !rt.settings().exclusive;
  bool created = false, regenerated = false;
  std::string alias = req.alias.empty() ? req.file : req.alias;
  for (int round = 0; round < kMaxRounds; ++round) {
    Ref<ErrorObject> err = tryUse(rt, req, !shared);
    if (!err) {
      areas.setNetErr(false);
      return true;
    }
    switch (classify(rt, *err, req.file)) {
      case Fault::Missing:
        if (created || !req.definition) return giveUp(rt);
        created = true;
        if (!createTable(rt, req.file, *req.definition)) return giveUp(rt);
        break;
      case Fault::Damaged:
        tellStop(rt, "Archivio " + alias + " danneggiato\xA7" + err->fileName);
        return giveUp(rt);
      case Fault::MemoMissing:
        if (regenerated || !req.definition ||
            !askNoYes(rt, "Archivio " + alias + " disallineato.\nConfermi la rigenerazione?\n"
                          "(EVENTUALI DATI PREESISTENTI ANDRANNO PERDUTI!!!!)"))
          return giveUp(rt);
        regenerated = true;
        if (!eraseTableFiles(rt, req.file) || !createTable(rt, req.file, *req.definition)) return giveUp(rt);
        break;
      case Fault::Locked:
        if (askRetryCancel(rt, "Archivio " + alias + " bloccato da un altro utente.") != kRetry)
          return giveUp(rt);
        break;
      case Fault::Other: {
        Value v = rt.raise(err);
        return v.isLogical() && v.asLogical();
      }
    }
  }
  return giveUp(rt);
}

bool dbOpen(Runtime& rt, const OpenRequest& req) {
  auto& areas = rt.service<dbf::WorkAreas>();
  auto& temps = rt.service<TempTables>();
  temps.sweep();
  std::optional<TableDefinition> def = readTableDefinition(rt, req.name);
  if (!def) return false;
  rt.service<LastDefinition>().definition = def;
  UseRequest use;
  use.alias = req.alias.empty() ? req.name : req.alias;
  use.file = filePath(rt, req.file.empty() ? def->file : req.file);
  use.driver = def->driver.empty() ? kDefaultDriver : def->driver;
  use.exclusive = def->exclusive > 0 || req.exclusive;
  use.definition = &*def;
  areas.select(0);
  if (req.rebuild && req.pack && !packTable(rt, use.file, use.alias, use.driver)) return false;
  if (req.withoutIndex && !req.rebuild) {
    if (!useWithoutIndex(rt, use)) return false;
    if (temps.isTemporary(use.file)) temps.opened(use.file, areas.currentNumber(), use.alias);
    return areas.current() != nullptr;
  }
  // The engine compiles the key and FOR expressions of these tags only.
  areas.defineIndex(dbf::Table::indexPath(dbf::Table::tablePath(areas.resolvePath(use.file))),
                    tagDefinitions(*def, use.alias));
  if (!netUse(rt, use)) return false;
  if (temps.isTemporary(use.file)) temps.opened(use.file, areas.currentNumber(), use.alias);
  dbf::WorkArea* wa = areas.current();
  if (!wa || !needsIndexes(*wa, *def, req.rebuild)) return wa != nullptr;
  if (!req.rebuild && !rebuildAgreed(rt, *wa, use.alias)) {
    areas.close(areas.currentNumber());
    return giveUp(rt);
  }
  if (wa->table().exclusive() || !areas.network()) return openIndexes(rt, *def, req.rebuild);
  // Shared: build under an exclusive open, then open again as asked. Others
  // holding the table stop the work on it until it can be had alone.
  bool mustRebuild = wa->table().indexState() != dbf::IndexState::Sound;
  if (!areas.close(areas.currentNumber())) return giveUp(rt);
  UseRequest excl = use;
  excl.exclusive = true;
  if (mustRebuild) {
    Ref<ErrorObject> err = tryUse(rt, excl, true);
    if (err && classify(rt, *err, excl.file) == Fault::Locked) {
      tellStop(rt, "Gli indici dell'archivio " + use.alias + " vanno ricostruiti, ma l'archivio \xE8 in uso su altre "
                   "postazioni.\nChiudere l'archivio sulle altre postazioni e riaprirlo: la ricostruzione "
                   "avverr\xE0 all'apertura.");
      return giveUp(rt);
    }
    if (err) {
      rt.raise(err);
      return giveUp(rt);
    }
  } else if (!netUse(rt, excl)) {
    return false;
  }
  bool built = openIndexes(rt, *def, req.rebuild);
  if (req.rebuild) return built;
  if (!areas.close(areas.currentNumber()) || !built || !netUse(rt, use)) return false;
  if (dbf::WorkArea* again = areas.current()) again->setOrder(again->orderCount() > 0 ? 1 : 0);
  return true;
}

bool getArea(Runtime& rt, std::string_view name, bool reopen, bool exclusive) {
  return getAreaAlias(rt, name, name, "", "", exclusive, reopen);
}

bool getAreaAlias(Runtime& rt, std::string_view name, std::string_view alias, std::string_view folder,
                  std::string_view file, bool exclusive, bool reopen) {
  std::string a = alias.empty() ? std::string(name) : std::string(alias);
  if (const OpenArea found = keepOrClose(rt, a, reopen); found != OpenArea::toOpen) return found == OpenArea::kept;
  OpenRequest req;
  req.name = std::string(name);
  req.alias = a;
  req.exclusive = exclusive;
  if (folder.empty()) {
    req.file = std::string(file);
    return dbOpen(rt, req);
  }
  std::string saved = rt.settings().defaultPath;
  rt.settings().defaultPath = std::string(folder);
  struct Restore {
    Runtime& rt;
    std::string old;
    ~Restore() { rt.settings().defaultPath = old; }
  } restore{rt, saved};
  std::optional<TableDefinition> def = file.empty() ? readTableDefinition(rt, name) : std::nullopt;
  req.file = filePath(rt, file.empty() ? (def ? def->file : std::string(name)) : std::string(file));
  return dbOpen(rt, req);
}

bool netAprFile(Runtime& rt, std::string_view list) {
  return openList(rt, list, [&](std::string_view name, bool exclusive) { return getArea(rt, name, exclusive, exclusive); });
}

bool netAprFileWithoutIndexes(Runtime& rt, std::string_view list) {
  return openList(rt, list, [&](std::string_view name, bool exclusive) {
    if (const OpenArea found = keepOrClose(rt, name, exclusive); found != OpenArea::toOpen)
      return found == OpenArea::kept;
    OpenRequest req;
    req.name = std::string(name);
    req.exclusive = exclusive;
    req.withoutIndex = true;
    return dbOpen(rt, req);
  });
}

bool rebuildTable(Runtime& rt, std::string_view name, bool pack) {
  OpenRequest req;
  req.name = std::string(name);
  req.exclusive = true;
  req.rebuild = true;
  req.pack = pack;
  return dbOpen(rt, req);
}

}  // namespace kob::data
