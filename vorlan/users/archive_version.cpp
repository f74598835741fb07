// GETVERSION: the "#" records of `tabe`.
#include "vorlan/users/archive_version.h"

#include "platform/core/text.h"
#include "platform/dbf/work_area.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/runtime.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/users/user_table.h"

namespace kob::users {

namespace {

// Shared by both write paths when the lock or the append fails.
constexpr const char* kLocked = "Impossibile aggiornare la versione degli archivi:\nla tabella tabe \xE8 in uso.";

// Returns false when the current record cannot be locked, leaving DESCR as it was. fieldPos is
// 1-based, so put receives it minus one.
bool writeVersion(dbf::WorkArea& a, std::string_view version) {
  const uint32_t n = a.recno();
  if (!a.lockRecord(n, false)) return false;
  a.put(a.fieldPos("DESCR") - 1, Value::text(std::string(version)));
  a.commit();
  return a.unlock(n);
}

// Appends a "#" record with the version "0.0.000" and unlocks it after the commit; returns false
// when the append fails.
bool appendVersion(dbf::WorkArea& a, std::string_view code) {
  if (!a.append(false)) return false;
  a.put(a.fieldPos("TIPO") - 1, Value::text("#"));
  a.put(a.fieldPos("CODICE") - 1, Value::text(std::string(code)));
  a.put(a.fieldPos("DESCR") - 1, Value::text("0.0.000"));
  a.commit();
  return a.unlock(a.recno());
}

ArchiveVersion readOrAdd(Runtime& rt, UserTable& t, std::string_view programVersion, std::string_view code) {
  dbf::WorkArea& a = t.area();
  // Selection keeps tabe the current area for the rest of this function.
  dbf::WorkAreas::Selection sel(rt.service<dbf::WorkAreas>(), a.number());
  a.setOrder(1);
  // Seeks the key "#" plus the code under order 1; code "000" seeks "#000".
  a.seek(Value::text("#" + std::string(code)), false, false);
  if (!a.found()) {
    if (!appendVersion(a, code)) return {false, {}, kLocked};
    return {true, "0.0.000", {}};
  }
  const std::string recorded = trimmed(t.text("DESCR"));
  // Against program "1.6.002", a recorded "1.5.010" is another line and is returned as recorded;
  // only "1.6.001" is rewritten to "1.6.002".
  if (recorded == programVersion || !sameVersionLine(recorded, programVersion)) return {true, recorded, {}};
  if (!writeVersion(a, programVersion)) return {false, {}, kLocked};
  return {true, std::string(programVersion), {}};
}

}  // namespace

bool sameVersionLine(std::string_view a, std::string_view b) {
  // The last dots at the same position make the prefixes the same length. A text without a dot
  // never matches.
  const size_t da = a.rfind('.'), db = b.rfind('.');
  return da != std::string_view::npos && da == db && a.substr(0, da) == b.substr(0, db);
}

ArchiveVersion archiveVersion(Runtime& rt, std::string_view programVersion, std::string_view code) {
  // Remembers whether tabe was already open, so that only a table opened here is closed
  // afterwards.
  const bool wasOpen = UserTable::opened(rt).has_value();
  auto t = UserTable::open(rt);
  if (!t) return {false, {}, "Impossibile aprire la tabella tabe:\nversione degli archivi non leggibile."};
  ArchiveVersion out = readOrAdd(rt, *t, programVersion, code);
  if (!wasOpen) rt.service<dbf::WorkAreas>().close(t->area().number());
  return out;
}

void registerArchiveVersionFunctions(Runtime& rt) {
  rt.functions().add("GETVERSION", [](Runtime& rt, Args& a) {
    // A missing or blank code becomes "000".
    const std::string code = a[1].isText() && !trimmed(a[1].asText()).empty() ? trimmed(a[1].asText()) : "000";
    ArchiveVersion v = archiveVersion(rt, trimmed(a[0].asText()), code);
    // The error is shown to the user, and the function yields "".
    if (!v.ok) forms::msgStop(rt, v.error);
    return Value::text(v.ok ? v.version : std::string());
  });
}

}  // namespace kob::users
