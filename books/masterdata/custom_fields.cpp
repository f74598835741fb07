// Custom fields of master records.
#include "books/masterdata/custom_fields.h"

#include <algorithm>
#include <cmath>

#include "books/masterdata/form_values.h"
#include "books/masterdata/open_table.h"
#include "platform/console/keys.h"
#include "platform/core/date.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "vorlan/data/area_stack.h"
#include "vorlan/data/lock_wait.h"
#include "vorlan/data/table_definition.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_paths.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/engine/form_engine.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/users/user_login.h"

namespace kob::masterdata {
namespace {

// This right level is checked in `persAna` before the field definitions can be edited.
constexpr int kSupervisorRight = 0;

// The record whose values GETPAN edits.
struct CustomTarget {
  std::string kind;
  std::string code;
};

// `fieldPos` counts from 1, while `put` takes a 0-based index.
void put(dbf::WorkArea& a, const char* name, const Value& v) { a.put(a.fieldPos(name) - 1, v); }

// NOME is trimmed and the other texts are kept as stored. A LUNG that is not a number gives length
// 0.
CustomField fieldOf(dbf::WorkArea& a) {
  const Value len = a.get(a.fieldPos("LUNG") - 1);
  return {trimmed(a.text("NOME")), a.text("ETIC"), a.text("TIPO"), len.isNumber() ? static_cast<int>(len.asNumber()) : 0,
          a.text("VALORE")};
}

// Reads the records of `pan` whose TIPANA + CODICE begins with `key`, stopping at the first one
// that does not. `TableVisit` puts `pan` back as it was. Definitions use the key kind + six
// blanks, and values use kind + code padded to 6.
std::vector<CustomField> recordsOf(Runtime& rt, const std::string& key) {
  std::vector<CustomField> out;
  dbf::WorkArea* pan = openTable(rt, "pan");
  if (!pan) return out;
  data::TableVisit kept(*pan);
  pan->setOrder(1);
  for (pan->seek(Value::text(key), true, false); !pan->eof(); pan->skip(1)) {
    if ((pan->text("TIPANA") + pan->text("CODICE")).rfind(key, 0) != 0) break;
    out.push_back(fieldOf(*pan));
  }
  return out;
}

// A new temporary copy of `pan` opened as `tmppan`, selected, the previous
// area pushed for the grid's POPAREA; filled with `rows` for the record `code`.
bool openCopy(Runtime& rt, const std::string& kind, const std::string& code, const std::vector<CustomField>& rows) {
  const std::optional<data::TableDefinition> def = data::readTableDefinition(rt, "pan");
  if (!def) return false;
  const std::string file = rt.service<data::TempTables>().reserve(data::tempName(rt, "_tmp_pan"));
  if (!rt.service<data::AreaStack>().push("pan")) return false;
  if (!data::createTable(rt, file, *def) || !data::dbOpen(rt, {"pan", false, false, false, "tmppan", file})) return false;
  dbf::WorkArea* tmp = rt.service<dbf::WorkAreas>().find("tmppan");
  if (!tmp) return false;
  rt.service<dbf::WorkAreas>().select(tmp->number());
  tmp->setOrder(0);
  for (const CustomField& f : rows) {
    if (!tmp->append(false)) return false;
    put(*tmp, "TIPANA", Value::text(kind));
    put(*tmp, "CODICE", Value::text(code));
    put(*tmp, "NOME", Value::text(f.name));
    put(*tmp, "ETIC", Value::text(f.label));
    put(*tmp, "TIPO", Value::text(f.type));
    put(*tmp, "LUNG", Value::integer(f.length));
    put(*tmp, "VALORE", Value::text(f.value));
    tmp->commit();
  }
  tmp->unlock(0);
  tmp->goTop();
  return true;
}

// Under a file lock of `pan`: the records of `key` (kind + code) deleted and
// the named rows of `tmppan` appended.
bool writeBack(Runtime& rt, const std::string& kind, const std::string& code) {
  auto& areas = rt.service<dbf::WorkAreas>();
  dbf::WorkArea* tmp = areas.find("tmppan");
  dbf::WorkArea* pan = openTable(rt, "pan");
  if (!tmp || !pan) return false;
  dbf::WorkAreas::Selection sel(areas, pan->number());
  if (!data::fileWait(rt)) return false;
  pan->setOrder(1);
  const std::string key = kind + padRight(code, 6);
  while (pan->seek(Value::text(key), true, false) && !pan->eof() &&
         (pan->text("TIPANA") + pan->text("CODICE")) == key) {
    pan->setDeleted(true);
    pan->commit();
  }
  bool ok = true;
  for (tmp->setOrder(0), tmp->goTop(); ok && !tmp->eof(); tmp->skip(1)) {
    const CustomField f = fieldOf(*tmp);
    if (f.name.empty()) continue;
    ok = pan->append(false);
    if (!ok) break;
    put(*pan, "TIPANA", Value::text(kind));
    put(*pan, "CODICE", Value::text(padRight(code, 6)));
    put(*pan, "NOME", Value::text(upperAscii(f.name)));
    put(*pan, "ETIC", Value::text(f.label));
    put(*pan, "TIPO", Value::text(f.type));
    put(*pan, "LUNG", Value::integer(f.type == "C" ? f.length : 0));
    put(*pan, "VALORE", Value::text(f.value));
    pan->commit();
  }
  pan->unlock(0);
  if (!ok) forms::msgStop(rt, "Impossibile registrare i campi personalizzati.");
  return ok;
}

// Closes `tmppan` when it is open and sweeps the reserved temporary tables.
void closeCopy(Runtime& rt) {
  auto& areas = rt.service<dbf::WorkAreas>();
  if (dbf::WorkArea* tmp = areas.find("tmppan")) areas.close(tmp->number());
  rt.service<data::TempTables>().sweep();
}

// The grid's edits are written back only when it ends with F10 or the key code -12.
bool confirmed(int key) { return key == key::kF10 || key == -12; }

// The kind is the first character of the private TIPANA, trimmed and upper-cased; it is empty when
// TIPANA is blank.
std::string variableKind(Runtime& rt) { return upperAscii(trimmed(rt.service<Variables>().text("TIPANA"))).substr(0, 1); }

// The current row of the grid.
dbf::WorkArea* gridRow(Runtime& rt) { return rt.service<dbf::WorkAreas>().find("tmppan"); }

}  // namespace

// Definitions are the records whose code is six blanks.
std::vector<CustomField> customDefinitions(Runtime& rt, const std::string& kind) {
  return recordsOf(rt, kind + std::string(6, ' '));
}

// Each definition starts with an empty value and takes the stored value of the same name and type;
// when several match, the last one wins. Stored values whose definition no longer exists are
// dropped.
std::vector<CustomField> customValues(Runtime& rt, const std::string& kind, const std::string& code) {
  std::vector<CustomField> rows = customDefinitions(rt, kind);
  const std::vector<CustomField> stored = recordsOf(rt, kind + padRight(code, 6));
  for (CustomField& row : rows) {
    row.value.clear();
    for (const CustomField& s : stored)
      if (s.name == row.name && s.type == row.type) row.value = s.value;
  }
  return rows;
}

// Every stored value is 100 characters wide. For type "N", commas become dots and blank means "0".
// The value is refused at magnitude 1e12 or more, or when any character other than digits, '.' and
// '-' appears. For example, "12,5" is stored as "12.50" right-aligned in 15 and padded to 100.
// Dates are blank when left empty, otherwise parsed as dd/mm/yyyy and kept in `dtos` form. Any
// other type keeps the untrimmed typed text, cut to the length (at least 1).
std::optional<std::string> storedValue(const std::string& type, int length, const std::string& typed) {
  const std::string t = trimmed(typed);
  if (type == "N") {
    std::string n = t;
    for (char& c : n)
      if (c == ',') c = '.';
    if (n.empty()) n = "0";
    const double v = parseNumber(n);
    if (std::abs(v) >= 1e12) return std::nullopt;
    if (!std::all_of(n.begin(), n.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-'; }))
      return std::nullopt;
    return padRight(formatFixed(v, 15, 2), 100);
  }
  if (type == "D") {
    if (t.empty() || t == "/  /" || t == "  /  /") return std::string(100, ' ');
    const Date d = Date::parse(t, "dd/mm/yyyy", 1950);
    if (d.empty()) return std::nullopt;
    return padRight(d.dtos(), 100);
  }
  return padRight(typed.substr(0, static_cast<size_t>(std::max(length, 1))), 100);
}

// This is the reverse of `storedValue`. Numbers are right-aligned in 15, with blank shown as the
// formatted zero. Dates are shown as dd/mm/yyyy, or a blank mask when empty. Other text is cut or
// padded to the length, which is at least 1.
std::string shownValue(const std::string& type, int length, const std::string& stored) {
  if (type == "N") {
    const std::string n = trimmed(stored).empty() ? trimmed(formatFixed(0, 15, 2)) : trimmed(stored);
    return n.size() >= 15 ? n : std::string(15 - n.size(), ' ') + n;
  }
  if (type == "D") {
    const Date d = Date::fromDtos(trimmed(stored));
    return d.empty() ? "  /  /    " : d.format("dd/mm/yyyy");
  }
  return padRight(stored.substr(0, std::min<size_t>(stored.size(), static_cast<size_t>(std::max(length, 1)))),
                  static_cast<size_t>(std::max(length, 1)));
}

// Needs right 0 and opens `semnet`, `tabe` and `pan`. TIPANA is declared private for the PREPPAN
// callbacks of "tabpan". Afterwards the copy is closed and every work area is closed as well. It
// always returns false.
bool persAna(Runtime& rt, const std::string& kind) {
  if (!users::okUte(rt, kSupervisorRight)) return false;
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7pan")) return false;
  PrivateScope scope(rt);
  scope.declare("TIPANA", Value::text(upperAscii(trimmed(kind)).substr(0, 1)));
  callIfRegistered(rt, forms::names::kTabEntry, {Value::text("tabpan"), Value::text("PREPPAN")});
  closeCopy(rt);
  rt.service<dbf::WorkAreas>().closeAll();
  return false;
}

// At start the grid gets the definitions of the kind with a blank code. At the end they are
// written back only when confirmed, and the copy is closed in every case.
bool prepPan(Runtime& rt, bool start, int key) {
  const std::string kind = variableKind(rt);
  if (start) return openCopy(rt, kind, std::string(6, ' '), customDefinitions(rt, kind));
  if (confirmed(key)) writeBack(rt, kind, "");
  closeCopy(rt);
  return true;
}

// The first character is the kind, and the rest is the code padded to 6 (six blanks when there is
// none). Editing values is refused with a message until definitions exist. The previous target is
// saved and put back after the form, so an earlier target survives a nested call.
bool getPers(Runtime& rt, const std::string& kindAndCode) {
  const std::string kind = kindAndCode.substr(0, 1);
  const std::string code = kindAndCode.size() > 1 ? padRight(kindAndCode.substr(1), 6) : std::string(6, ' ');
  if (!openTable(rt, "pan")) return false;
  if (customDefinitions(rt, kind).empty()) {
    forms::msgInfo(rt, "Occorre definire prima i campi personalizzati");
    return false;
  }
  CustomTarget& target = rt.service<CustomTarget>();
  const CustomTarget old = target;
  target = {kind, code};
  callIfRegistered(rt, forms::names::kTabEntry, {Value::text("getpan"), Value::text("GETPAN"), Value::logical(false)});
  closeCopy(rt);
  target = old;
  return false;
}

// Works like PREPPAN, but for the values of the target record rather than the definitions.
bool getPan(Runtime& rt, bool start, int key) {
  const CustomTarget& t = rt.service<CustomTarget>();
  if (start) return openCopy(rt, t.kind, t.code, customValues(rt, t.kind, t.code));
  if (confirmed(key)) writeBack(rt, t.kind, t.code);
  closeCopy(rt);
  return true;
}

// Rows without a name cannot be edited. The picture follows the row's type, and text longer than
// 40 characters is shown with a 40-character scroll. The shown form of the stored value goes into
// both `_VAR` and the field.
bool preVal(Runtime& rt) {
  forms::FormEngine* form = rt.service<forms::CurrentForm>().form.get();
  forms::VrlGet* f = form ? form->active() : nullptr;
  dbf::WorkArea* row = gridRow(rt);
  if (!f || !row || trimmed(row->text("NOME")).empty()) return false;
  const CustomField c = fieldOf(*row);
  if (c.type == "N")
    f->setPicture("@K XXXXXXXXXXXXXXX");
  else if (c.type == "D")
    f->setPicture("@K 99/99/9999");
  else
    f->setPicture((c.length > 40 ? "@S40 " : "") + std::string(static_cast<size_t>(std::max(c.length, 1)), 'X'));
  const std::string shown = shownValue(c.type, c.length, c.value);
  setVar(rt, Value::text(shown));
  f->setValue(Value::text(shown));
  return true;
}

// Leaving with F3 skips the check. An invalid value returns false, which keeps the user on the
// field; a valid one goes straight into VALORE of the current `tmppan` row.
bool panStore(Runtime& rt) {
  if (leavingWithF3(rt)) return true;
  dbf::WorkArea* row = gridRow(rt);
  if (!row) return false;
  const CustomField c = fieldOf(*row);
  const std::optional<std::string> stored = storedValue(c.type, c.length, varText(rt));
  if (!stored) return false;
  put(*row, "VALORE", Value::text(*stored));
  return true;
}

// The column is always at least 40 characters wide, and blank for rows without a name.
std::string panShow(Runtime& rt) {
  dbf::WorkArea* row = gridRow(rt);
  if (!row || trimmed(row->text("NOME")).empty()) return std::string(40, ' ');
  const CustomField c = fieldOf(*row);
  return padAtLeast(shownValue(c.type, c.length, c.value), 40);
}

// A blank name is accepted only when leaving with F3. Otherwise the name must be 1 to 8 ASCII
// letters or digits, and it is put back upper-cased and padded to the field's length.
bool panName(Runtime& rt) {
  const std::string v = trimmed(varText(rt));
  if (v.empty()) return leavingWithF3(rt);
  if (v.size() > 8) return false;
  for (char c : v)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  setVar(rt, Value::text(padRight(upperAscii(v), varText(rt).size())));
  return true;
}

}  // namespace kob::masterdata
