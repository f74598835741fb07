// CTRLCOD and TOCOD: code fields of master tables checked against the table,
// with a search by description.
#include "vorlan/master/master_code.h"

#include <algorithm>

#include "platform/console/keys.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/compiler.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"

namespace kob::master {
namespace {

// This is the order that searches by description use; CTRLCOD passes it to findByKeyStart.
constexpr int kDescriptionOrder = 2;

// An empty string counts as all digits. The caller rejects empty text first.
bool allDigits(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string textOf(const Value& v) { return v.isText() ? v.textCopy() : std::string(); }

// An empty condition holds for every record. A result that is not logical counts as false.
bool holds(Runtime& rt, const std::string& condition) {
  if (condition.empty()) return true;
  Value v = evaluate(rt, condition);
  return v.isLogical() && v.asLogical();
}

// The key of the current record in the controlling order begins with `text`.
bool keyBegins(Runtime& rt, dbf::WorkArea& area, const std::string& text) {
  // The controlling order's key expression is evaluated on the current record and only its first
  // text.size() characters are compared.
  Value key = evaluate(rt, area.orderKeyText(area.order()));
  return key.isText() && key.asText().substr(0, text.size()) == text;
}

// ZOOMWHILE over the records whose key begins with `text`.
bool choose(Runtime& rt, dbf::WorkArea& area, const std::string& text, int order, const CodePickList& pick) {
  // The typed text is passed twice, as the start and end of the keys to list, together with the
  // alias, the order and the pick list's line, header, footer and condition.
  return callLogicalIfRegistered(rt, "ZOOMWHILE",
                                 {Value(), Value(), Value::number(10), Value::text(area.alias()),
                                  Value::number(order), pick.line, Value::text(text), Value::text(text),
                                  pick.header, pick.footer, Value::text(pick.condition)},
                                 false);
}

// Steps one record past the first match. If that record's key also begins with the text, several
// records match and the user is asked to choose. Otherwise the table goes back to the single
// match. Example: text "RO" with keys "ROMA" and "ROVIGO" opens the pick list, while "ROMA" alone
// leaves the table on it.
bool searchIn(Runtime& rt, dbf::WorkArea& area, const std::string& text, int order, const CodePickList& pick) {
  if (!area.seek(Value::text(text), true, false) || !area.found()) return false;
  uint32_t only = area.recno();
  area.skip(1);
  if (!area.eof() && keyBegins(rt, area, text)) return choose(rt, area, text, order, pick);
  area.goTo(only);
  return true;
}

// Step of the search by description: true when a record was found and `var`
// now holds its code.
bool searchByDescription(Runtime& rt, const CodeCheck& c, size_t width, std::string& var) {
  // Empty text, all-digit text, or no pick line means the entry is treated as a code. For type
  // "C", text no longer than the code width also counts as a code: with width 5, "MILANO" (6
  // characters) is searched and "MILAN" is not.
  std::string typed = trimmed(var);
  if (c.pick.line.isNil() || typed.empty() || allDigits(typed)) return false;
  if (c.type == "C" && trimRight(var).size() <= width) return false;
  if (!findByKeyStart(rt, c.prefix + upperAscii(trimRight(var)), kDescriptionOrder, c.pick)) return false;
  // On success, `var` becomes the found record's code, padded to the length `var` had.
  var = padRight(textOf(evaluate(rt, c.codeField)), var.size());
  return true;
}

// Numeric codes: leading zeros ("N") or blanks ("n") to the width. Returns
// whether a code is present.
bool normalise(const std::string& type, size_t width, std::string& var) {
  // For other types `var` is left as typed, and a code is present when it is not blank. Numeric
  // codes are rewritten to the width: with width 5, "42" becomes "00042" for "N" and "   42" for
  // "n". A value of 0 or below counts as no code.
  if (type != "N" && type != "n") return !trimmed(var).empty();
  if (trimmed(var).empty()) return false;
  double n = parseNumber(var);
  std::string digits = formatFixed(n, static_cast<int>(width), 0);
  if (type == "N") std::replace(digits.begin(), digits.end(), ' ', '0');
  var = padRight(digits, std::max(var.size(), width));
  return n > 0;
}

bool existsInTable(Runtime& rt, const CodeCheck& c, size_t width, const std::string& var) {
  dbf::WorkArea* area = rt.service<dbf::WorkAreas>().current();
  if (!area) return false;
  // Only the first `width` characters, after the prefix, are sought. A record that is found must
  // also meet the pick condition.
  bool found = area->seek(Value::text(c.prefix + var.substr(0, width)), false, false) && area->found();
  return found && holds(rt, c.pick.condition);
}

// Leaving the field with F4, as read from _EXITKEY, makes a missing code valid.
bool leftWithF4(Runtime& rt) {
  Value* k = rt.service<Variables>().find("_EXITKEY");
  return k && k->isNumber() && static_cast<int>(k->asNumber()) == key::kF4;
}

// The pick list takes four consecutive arguments starting at `first`.
CodePickList pickArgs(Args& a, int first) {
  CodePickList p;
  p.line = a[first];
  p.header = a[first + 1];
  p.footer = a[first + 2];
  p.condition = textOf(a[first + 3]);
  return p;
}

// Arguments: 0 type, 1 accept missing, 2 code field expression, 3 key prefix, 4..7 pick line,
// header, footer, condition.
Value fnCtrlCod(Runtime& rt, Args& a) {
  CodeCheck c;
  c.type = textOf(a[0]);
  c.accept = a[1].asLogical();
  c.codeField = textOf(a[2]);
  c.prefix = textOf(a[3]);
  c.pick = pickArgs(a, 4);
  return Value::logical(checkCode(rt, c));
}

Value fnToCod(Runtime& rt, Args& a) {
  // A non-numeric order becomes 0.
  int order = a[1].isNumber() ? static_cast<int>(a[1].asNumber()) : 0;
  return Value::logical(findByKeyStart(rt, textOf(a[0]), order, pickArgs(a, 2)));
}

}  // namespace

bool findByKeyStart(Runtime& rt, const std::string& text, int order, const CodePickList& pick) {
  dbf::WorkArea* area = rt.service<dbf::WorkAreas>().current();
  if (!area) return false;
  const int saved = area->order();
  // The order is switched for the search and put back on both the normal and the exception path,
  // so the caller's order survives a failing expression.
  area->setOrder(order);
  bool result = false;
  try {
    result = searchIn(rt, *area, std::string(trimRight(text)), order, pick);
  } catch (...) {
    area->setOrder(saved);
    throw;
  }
  area->setOrder(saved);
  return result;
}

bool checkCode(Runtime& rt, const CodeCheck& check) {
  CodeCheck c = check;
  // A leading "*" is stripped before the type is used. The check still runs and normalises `_VAR`,
  // but the result is true anyway.
  const bool lenient = !c.type.empty() && c.type[0] == '*';
  if (lenient) c.type.erase(0, 1);
  Variables& vars = rt.service<Variables>();
  Value* slot = vars.find("_VAR");
  std::string var = slot ? textOf(*slot) : std::string();
  // The code width is the length of the code field's value on the current record.
  const size_t width = textOf(evaluate(rt, c.codeField)).size();
  // The search by description comes first, and the code itself is checked only when that finds
  // nothing.
  bool valid = searchByDescription(rt, c, width, var);
  if (!valid) {
    const bool present = normalise(c.type, width, var);
    valid = present && (existsInTable(rt, c, width, var) || c.accept || leftWithF4(rt));
  }
  // `_VAR` is written back even when the code is invalid.
  vars.assign("_VAR", Value::text(var));
  return valid || lenient;
}

void registerMasterCodeFunctions(Runtime& rt) {
  rt.functions().add("CTRLCOD", fnCtrlCod);
  rt.functions().add("TOCOD", fnToCod);
}

}  // namespace kob::master
