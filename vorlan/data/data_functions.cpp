// Adapters from Value arguments to the table layer, registered by name.
#include "vorlan/data/data_functions.h"

#include <cmath>
#include <optional>
#include <string>

#include "platform/dbf/work_areas.h"
#include "vorlan/data/area_stack.h"
#include "vorlan/data/last_definition.h"
#include "vorlan/data/lock_wait.h"
#include "vorlan/data/record_tools.h"
#include "vorlan/data/repair_progress.h"
#include "vorlan/data/semaphores.h"
#include "vorlan/data/table_indexes.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_pack.h"
#include "vorlan/data/table_paths.h"

namespace kob::data {
namespace {

// Each helper returns its default when the argument has another type, so an omitted or wrongly
// typed argument falls back silently.
std::string text(const Args& a, int i, std::string def = {}) { return a[i].isText() ? std::string(a[i].asText()) : def; }
bool flag(const Args& a, int i, bool def) { return a[i].isLogical() ? a[i].asLogical() : def; }
double number(const Args& a, int i, double def) { return a[i].isNumber() ? a[i].asNumber() : def; }
// floor rounds toward negative infinity: 2.7 gives 2 and -0.5 gives -1.
int integer(const Args& a, int i, int def) { return static_cast<int>(std::floor(number(a, i, def))); }
// nullopt for a non-text argument, so "no message" stays distinct from an empty text.
std::optional<std::string> message(const Args& a, int i) {
  return a[i].isText() ? std::optional<std::string>(a[i].asText()) : std::nullopt;
}
Value yes(bool b) { return Value::logical(b); }

Value fnNetAprFile(Runtime& rt, Args& a) { return yes(netAprFile(rt, text(a, 0))); }
// When argument 1 is not logical it takes the exclusive flag's value, so a call that gives only
// argument 2 as true uses true for both flags.
Value fnGetArea(Runtime& rt, Args& a) {
  bool excl = flag(a, 2, false);
  return yes(getArea(rt, text(a, 0), flag(a, 1, excl), excl));
}
Value fnGetArAlias(Runtime& rt, Args& a) {
  // As in GETAREA, argument 5 defaults to the value of argument 4.
  bool excl = flag(a, 4, false);
  return yes(getAreaAlias(rt, text(a, 0), text(a, 1), text(a, 2), text(a, 3), excl, flag(a, 5, excl)));
}
Value fnDbOpen(Runtime& rt, Args& a) {
  // Arguments 0 to 5 fill the request in order; omitted flags are false and omitted texts are
  // empty.
  OpenRequest r{text(a, 0), flag(a, 1, false), flag(a, 2, false), flag(a, 3, false), text(a, 4), text(a, 5)};
  return yes(dbOpen(rt, r));
}
Value fnNetUse(Runtime& rt, Args& a) {
  // A missing table is created only from its own definition.
  const auto& last = rt.service<LastDefinition>().definition;
  std::string file = text(a, 0);
  // Both names go through filePath before comparing, so two spellings of the same table still
  // match; otherwise no definition is passed.
  bool own = last && filePath(rt, last->file) == filePath(rt, file);
  // The second argument defaults to the file name and the fourth to kDefaultDriver. The pointer
  // refers to the definition held by the LastDefinition service.
  UseRequest r{file, text(a, 1, file), flag(a, 2, false), text(a, 3, kDefaultDriver), own ? &*last : nullptr};
  return yes(netUse(rt, r));
}
Value fnDbfCreate(Runtime& rt, Args& a) {
  const auto& last = rt.service<LastDefinition>().definition;
  // Returns false without calling createTable when no definition is held.
  return yes(last && createTable(rt, text(a, 0), *last));
}
Value fnIndexOpen(Runtime& rt, Args& a) {
  const auto& last = rt.service<LastDefinition>().definition;
  return yes(last && openIndexes(rt, *last, flag(a, 2, false)));
}
Value fnIndexCreate(Runtime& rt, Args& a) {
  IndexEntry e;
  // Up to five text items fill file, key, condition, tag and flags in that order. Non-text or
  // missing items, or a non-array argument, leave those parts empty.
  if (ArrayData* arr = a[1].asArray()) {
    std::string* parts[] = {&e.file, &e.key, &e.condition, &e.tag, &e.flags};
    for (size_t i = 0; i < 5 && i < arr->items.size(); ++i)
      if (arr->items[i].isText()) *parts[i] = arr->items[i].textCopy();
  }
  // The third argument defaults to 1 and is floored.
  return yes(createIndexEntry(rt, e, integer(a, 2, 1)));
}
Value fnDbPack(Runtime& rt, Args& a) { return yes(packTable(rt, text(a, 0), text(a, 1), text(a, 2, kDefaultDriver))); }
Value fnRebuild(Runtime& rt, Args& a) { return yes(rebuildTable(rt, text(a, 0), flag(a, 1, false))); }
// dbGetValue's Value is returned as is, not turned into a logical.
Value fnDbGetValue(Runtime& rt, Args& a) {
  return dbGetValue(rt, a[0], text(a, 1), integer(a, 2, 0), flag(a, 3, false));
}
Value fnDbOrdSeek(Runtime& rt, Args& a) {
  return yes(dbOrdSeek(rt, a[0], flag(a, 1, false), integer(a, 2, 0), flag(a, 3, false)));
}
Value fnDbSeekWf(Runtime& rt, Args& a) { return yes(dbSeekWhileFor(rt, text(a, 0), text(a, 1))); }
Value fnDbGetSetFilter(Runtime& rt, Args& a) { return Value::text(dbGetSetFilter(rt, text(a, 0))); }
Value fnDbGetSetRelations(Runtime& rt, Args& a) {
  std::vector<std::pair<int, std::string>> pairs;
  // A non-array argument passes nullptr rather than an empty list, so the call can tell "no
  // argument" from "no relations".
  ArrayData* arr = a[0].asArray();
  if (arr)
    for (const Value& p : arr->items)
      if (ArrayData* pr = p.asArray(); pr && pr->items.size() >= 2)
        pairs.emplace_back(static_cast<int>(pr->items[0].asNumber()), pr->items[1].textCopy());
  std::vector<Value> out;
  // The result is rebuilt as an array of {child, key} arrays, whatever the argument was.
  for (const auto& [child, key] : dbGetSetRelations(rt, arr ? &pairs : nullptr))
    out.push_back(Value::array(std::vector<Value>{Value::integer(child), Value::text(key)}));
  return Value::array(std::move(out));
}
Value fnFilePath(Runtime& rt, Args& a) { return Value::text(filePath(rt, text(a, 0))); }
// The prefix defaults to "_tmp_".
Value fnFNameTemp(Runtime& rt, Args& a) { return Value::text(tempName(rt, text(a, 0, "_tmp_"), flag(a, 1, false))); }
// The wait defaults to 5 when argument 0 is not a number; the message is optional.
Value fnRecLock(Runtime& rt, Args& a) { return yes(recLock(rt, number(a, 0, 5), message(a, 1))); }
Value fnFileWait(Runtime& rt, Args& a) { return yes(fileWait(rt, number(a, 0, 5), message(a, 1))); }
Value fnAppBlnk(Runtime& rt, Args& a) { return yes(appendBlank(rt, number(a, 0, 5), message(a, 1))); }
// Argument 0 defaults to true, which appends a blank record; false locks the current record
// instead. The wait and message come from arguments 1 and 2 in both cases.
Value fnRecWait(Runtime& rt, Args& a) {
  return yes(flag(a, 0, true) ? appendBlank(rt, number(a, 1, 5), message(a, 2))
                              : recLock(rt, number(a, 1, 5), message(a, 2)));
}
Value fnRSignal(Runtime& rt, Args&) { return yes(recSignal(rt)); }
Value fnFSignal(Runtime& rt, Args&) { return yes(fileSignal(rt)); }
Value fnRecStabile(Runtime& rt, Args&) { return yes(recStable(rt)); }
Value fnSemRecWait(Runtime& rt, Args& a) { return yes(rt.service<Semaphores>().wait(text(a, 0))); }
Value fnSemSignal(Runtime& rt, Args&) { return yes(rt.service<Semaphores>().signal()); }
Value fnSemafor(Runtime& rt, Args& a) {
  auto& s = rt.service<Semaphores>();
  // A numeric argument takes the semaphore by number, cast to uint32_t; anything else takes it by
  // text.
  return yes(a[0].isNumber() ? s.take(static_cast<uint32_t>(a[0].asNumber())) : s.take(text(a, 0)));
}
Value fnPushArea(Runtime& rt, Args& a) {
  return yes(rt.service<AreaStack>().push(text(a, 0), flag(a, 1, false), flag(a, 2, false)));
}
Value fnPopArea(Runtime& rt, Args&) {
  // pop's result is dropped, so POPAREA returns an empty Value even when the stack was empty.
  rt.service<AreaStack>().pop();
  return Value();
}
Value fnCopyRec(Runtime& rt, Args& a) {
  // COPYREC always returns an empty Value.
  copyRecord(rt, text(a, 0), a[1], flag(a, 2, false));
  return Value();
}

}  // namespace

void registerDataFunctions(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("NETAPRFILE", fnNetAprFile);
  f.add("GETAREA", fnGetArea);
  f.add("GETARALIAS", fnGetArAlias);
  f.add("VRL_DBOPEN", fnDbOpen);
  f.add("NETUSE", fnNetUse);
  f.add("VRL_DBFCREATE", fnDbfCreate);
  f.add("VRL_INDEXOPEN", fnIndexOpen);
  f.add("VRL_INDEXCREATE", fnIndexCreate);
  f.add("VRL_DBPACK", fnDbPack);
  f.add("REBUILD", fnRebuild);
  f.add("DBGETVALUE", fnDbGetValue);
  f.add("DBORDSEEK", fnDbOrdSeek);
  f.add("DBSEEKWF", fnDbSeekWf);
  f.add("DBGETSETFILTER", fnDbGetSetFilter);
  f.add("DBGETSETRELATIONS", fnDbGetSetRelations);
  f.add("VRL_FILEPATH", fnFilePath);
  f.add("VRL_FNAMETEMP", fnFNameTemp);
  f.add("RECLOCK", fnRecLock);
  f.add("FILEWAIT", fnFileWait);
  f.add("APPBLNK", fnAppBlnk);
  f.add("RECWAIT", fnRecWait);
  f.add("RSIGNAL", fnRSignal);
  f.add("FSIGNAL", fnFSignal);
  f.add("RECSTABILE", fnRecStabile);
  f.add("SEMRECWAIT", fnSemRecWait);
  f.add("SEMSIGNAL", fnSemSignal);
  f.add("SEMAFOR", fnSemafor);
  f.add("PUSHAREA", fnPushArea);
  f.add("POPAREA", fnPopArea);
  f.add("COPYREC", fnCopyRec);
  // Runs after every name above has been registered.
  showIndexRepairs(rt);
}

}  // namespace kob::data
