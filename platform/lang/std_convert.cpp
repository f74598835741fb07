// Conversion functions: Str, StrZero, Val, Transform and Empty.
#include <algorithm>

#include "platform/core/number.h"
#include "platform/core/picture.h"
#include "platform/lang/stdlib.h"

namespace kob::stdlib {

namespace {

// Gives argument i as a C int (truncated, then clamped to the int range by toInt), or nullopt when
// it is absent, so numberText can tell a missing width or decimals from a given one.
std::optional<int> optInt(const Args& a, int i) {
  return a.has(i) ? std::optional<int>(toInt(a[i].asNumber())) : std::nullopt;
}

// Str(number [, width [, decimals]]).
Value str(Runtime& rt, Args& a) {
  // Width and decimals may be absent but never of another type; any mismatch raises the argument
  // error with subcode 1099 and returns whatever raise gives back.
  if (!a[0].isNumber() || !absentOrNumber(a, 1) || !absentOrNumber(a, 2)) return argumentError(rt, "STR", a, 1099);
  return Value::text(numberText(rt, a[0], optInt(a, 1), optInt(a, 2)));
}

// StrZero: Str with leading zeros; a minus sign goes first ("-005").
Value strZero(Runtime& rt, Args& a) {
  if (!a[0].isNumber() || !absentOrNumber(a, 1) || !absentOrNumber(a, 2)) return argumentError(rt, "STRZERO", a, 1099);
  std::string s = numberText(rt, a[0], optInt(a, 1), optInt(a, 2));
  // Any '*' in the formatted text sends it back unchanged, with no zero fill.
  if (s.find('*') != std::string::npos) return Value::text(s);
  bool negative = s.find('-') != std::string::npos;
  // Every blank and minus becomes '0', then a minus is put back in the first column: -5 at width 4
  // goes from "  -5" to "0005" and then to "-005".
  for (char& c : s)
    if (c == ' ' || c == '-') c = '0';
  if (negative) s[0] = '-';
  return Value::text(s);
}

Value val(Runtime& rt, Args& a) {
  if (!a[0].isText()) return argumentError(rt, "VAL", a, 1098);
  int decimals = 0;
  double v = parseNumber(a[0].asText(), &decimals);
  int width = static_cast<int>(std::min<size_t>(a[0].asText().size(), 255));
  // Width is the text length capped at 255, but at least decimals + 2 when there are decimals, or
  // 1: Val("3.25") gets width 4 and decimals 2.
  return Value::number(v, std::max(width, decimals > 0 ? decimals + 2 : 1), decimals);
}

}  // namespace

std::string transformText(const Runtime& rt, const Value& v, const Picture& picture) {
  // A number with no mask is first rendered as Str() would render it, and that text's length and
  // digits after the point become the value's format; a 12-character text with 2 digits after the
  // point makes the picture see width 12 and decimals 2.
  if (v.isNumber() && !picture.hasMask()) {
    std::string plain = numberText(rt, v, std::nullopt, std::nullopt);
    size_t dot = plain.find('.');
    int decimals = dot == std::string::npos ? 0 : static_cast<int>(plain.size() - dot - 1);
    return picture.format(v.withFormat(static_cast<int>(plain.size()), decimals), rt.settings());
  }
  return picture.format(v, rt.settings());
}

namespace {

// Transform(value, picture). A number shown without a template takes Str()'s
// width and decimals (SET FIXED included).
Value transform(Runtime& rt, Args& a) {
  // The picture must be text and is parsed before the value is checked; a value that is not text,
  // number, date, logical or nil raises the same subcode 1122.
  if (!a[1].isText()) return argumentError(rt, "TRANSFORM", a, 1122);
  Picture picture = Picture::parse(a[1].asText());
  const Value& v = a[0];
  if (!(v.isText() || v.isNumber() || v.isDate() || v.isLogical() || v.isNil()))
    return argumentError(rt, "TRANSFORM", a, 1122);
  return Value::text(transformText(rt, v, picture));
}

// Empty never raises: every argument type goes straight to isEmpty.
Value empty(Runtime&, Args& a) { return Value::logical(a[0].isEmpty()); }

}  // namespace

void registerConversionFunctions(Runtime& rt) {
  auto& f = rt.functions();
  f.add("STR", str);
  f.add("STRZERO", strZero);
  f.add("VAL", val);
  f.add("TRANSFORM", transform);
  f.add("EMPTY", empty);
  // Side-effect free: allowed in index keys and conditions.
  rt.functions().markPure({"STR", "STRZERO", "VAL", "TRANSFORM", "EMPTY"});
}

}  // namespace kob::stdlib
