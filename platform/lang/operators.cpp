// Operator semantics on Values.
#include "platform/lang/operators.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "platform/core/codepage.h"
#include "platform/core/error.h"
#include "platform/core/text.h"
#include "platform/lang/runtime.h"

namespace kob {

namespace {

// A day count for date arithmetic, kept inside the years a date can have.
int32_t dayCount(double n) {
  // Only NaN fails n == n; it counts as no days instead of reaching the cast.
  if (!(n == n)) return 0;
  // Clamping before the cast keeps huge or infinite counts within int32_t, e.g. 1e12 becomes
  // 4000000.
  return static_cast<int32_t>(std::clamp(n, -4000000.0, 4000000.0));
}

Value zeroDivide(Runtime& rt, BinaryOp op, const Value& a, const Value& b) {
  bool mod = op == BinaryOp::Mod;
  // "%" gets subcode 1341 and every other operator 1340; the operands go with the error and a
  // handler's value becomes the result.
  auto e = makeError(eg::kZeroDiv, mod ? 1341 : 1340, "BASE", "Zero divisor", std::string(operatorText(op)));
  e->args = {a, b};
  e->canSubstitute = true;
  return rt.raise(e);
}

Value arithmetic(Runtime& rt, BinaryOp op, const Value& a, const Value& b) {
  double x = a.asNumber(), y = b.asNumber();
  int da = a.decimals(), db = b.decimals();
  switch (op) {
    // Sums keep the larger decimals of the two operands: 1.5 (1 decimal) + 2.25 (2) gives 3.75
    // with 2.
    case BinaryOp::Add: return Value::number(x + y, 0, std::max(da, db));
    case BinaryOp::Sub: return Value::number(x - y, 0, std::max(da, db));
    // A product carries the sum of the decimals, capped at 15: 1.25 × 0.5 gives 0.625 with 3.
    case BinaryOp::Mul: return Value::number(x * y, 0, std::min(da + db, 15));
    case BinaryOp::Div:
      if (y == 0) return zeroDivide(rt, op, a, b);
      // Quotients and powers take their decimals from the settings, not from the operands.
      return Value::number(x / y, 0, rt.settings().decimals);
    case BinaryOp::Mod:
      if (y == 0) return zeroDivide(rt, op, a, b);
      // std::fmod keeps the sign of the dividend: -7 % 3 gives -1.
      return Value::number(std::fmod(x, y), 0, std::max(da, db));
    case BinaryOp::Pow: return Value::number(std::pow(x, y), 0, rt.settings().decimals);
    default: return Value();
  }
}

Value concat(std::string_view a, std::string_view b) {
  // A result that fits the inline size is built in a stack buffer, with no std::string in between.
  if (a.size() + b.size() <= Value::kInlineText) {
    char buf[Value::kInlineText];
    std::memcpy(buf, a.data(), a.size());
    std::memcpy(buf + a.size(), b.data(), b.size());
    return Value::text(std::string_view(buf, a.size() + b.size()));
  }
  std::string s;
  s.reserve(a.size() + b.size());
  s.append(a).append(b);
  return Value::text(s);
}

// "a" - "b": the trailing blanks of a move after b.
Value concatMovingBlanks(std::string_view a, std::string_view b) {
  std::string_view body = trimRight(a);
  std::string s(body);
  s.append(b);
  // The blanks cut from `a` are added back after b: "ab  " - "cd" gives "abcd  ", the same length
  // as a plain "+".
  s.append(a.size() - body.size(), ' ');
  return Value::text(s);
}

Value addOrSub(Runtime& rt, BinaryOp op, const Value& a, const Value& b) {
  bool add = op == BinaryOp::Add;
  if (a.isNumber() && b.isNumber()) return arithmetic(rt, op, a, b);
  if (a.isText() && b.isText()) return add ? concat(a.asText(), b.asText()) : concatMovingBlanks(a.asText(), b.asText());
  // Subtraction negates the day count before clamping, so date - 3 moves three days back.
  if (a.isDate() && b.isNumber())
    return Value::date(a.asDate().plusDays(dayCount(add ? b.asNumber() : -b.asNumber())));
  if (add && a.isNumber() && b.isDate()) return Value::date(b.asDate().plusDays(dayCount(a.asNumber())));
  // Date minus date is the signed difference of the Julian day numbers: the later date minus the
  // earlier gives a positive count.
  if (!add && a.isDate() && b.isDate())
    return Value::integer(static_cast<int64_t>(a.asDate().julian()) - b.asDate().julian());
  // Any other pair of kinds, such as text + number, raises the operator's argument error.
  return argumentError(rt, argumentSubcode(op), operatorText(op), a, &b);
}

// Equality of two values of the same kind; nil equals only nil.
std::optional<bool> sameKindEqual(BinaryOp op, const Value& a, const Value& b, bool exactSetting) {
  // Nil may meet any kind: it is equal to nil and unequal to everything else, and never raises an
  // error.
  if (a.isNil() || b.isNil()) return a.isNil() && b.isNil();
  // Nothing here tells differing kinds apart; the caller turns that into an argument error.
  if (a.type() != b.type()) return std::nullopt;
  switch (a.type()) {
    case ValueType::Text:
      return op == BinaryOp::EqualExact ? a.asText() == b.asText() : textEqual(a.asText(), b.asText(), exactSetting);
    case ValueType::Number: return a.asNumber() == b.asNumber();
    case ValueType::Date: return a.asDate() == b.asDate();
    case ValueType::Logical: return a.asLogical() == b.asLogical();
    default:
      // Kinds without a value comparison, such as arrays, compare only under "==", and then by
      // sameAs().
      if (op != BinaryOp::EqualExact) return std::nullopt;
      return a.sameAs(b);
  }
}

std::optional<int> ordering(const Value& a, const Value& b, bool exactSetting) {
  if (a.type() != b.type()) return std::nullopt;
  switch (a.type()) {
    case ValueType::Text: return textCompare(a.asText(), b.asText(), exactSetting);
    // Numbers and dates are reduced to -1, 0 or 1; logicals use false < true, so false minus true
    // gives -1.
    case ValueType::Number: return a.asNumber() < b.asNumber() ? -1 : (a.asNumber() > b.asNumber() ? 1 : 0);
    case ValueType::Date: {
      auto x = a.asDate().julian(), y = b.asDate().julian();
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    case ValueType::Logical: return static_cast<int>(a.asLogical()) - static_cast<int>(b.asLogical());
    default: return std::nullopt;
  }
}

Value compare(Runtime& rt, BinaryOp op, const Value& a, const Value& b) {
  bool exact = rt.settings().exact;
  if (op == BinaryOp::EqualExact || op == BinaryOp::Equal || op == BinaryOp::NotEqual) {
    // "<>" is evaluated as "=" and negated below, so it follows the same EXACT text rule.
    auto eq = sameKindEqual(op == BinaryOp::NotEqual ? BinaryOp::Equal : op, a, b, exact);
    if (!eq) return argumentError(rt, argumentSubcode(op), operatorText(op), a, &b);
    return Value::logical(op == BinaryOp::NotEqual ? !*eq : *eq);
  }
  auto c = ordering(a, b, exact);
  // Ordering also needs the same kind on both sides; nil against anything raises here too.
  if (!c) return argumentError(rt, argumentSubcode(op), operatorText(op), a, &b);
  switch (op) {
    case BinaryOp::Less: return Value::logical(*c < 0);
    case BinaryOp::LessEqual: return Value::logical(*c <= 0);
    case BinaryOp::Greater: return Value::logical(*c > 0);
    // Only ">=" reaches the default, because binaryOp sends Contains elsewhere and equality
    // returned above.
    default: return Value::logical(*c >= 0);
  }
}

}  // namespace

std::string_view operatorText(BinaryOp op) {
  switch (op) {
    case BinaryOp::Add: return "+";
    case BinaryOp::Sub: return "-";
    case BinaryOp::Mul: return "*";
    case BinaryOp::Div: return "/";
    case BinaryOp::Mod: return "%";
    case BinaryOp::Pow: return "**";
    case BinaryOp::EqualExact: return "==";
    case BinaryOp::Equal: return "=";
    case BinaryOp::NotEqual: return "<>";
    case BinaryOp::Less: return "<";
    case BinaryOp::LessEqual: return "<=";
    case BinaryOp::Greater: return ">";
    case BinaryOp::GreaterEqual: return ">=";
    case BinaryOp::Contains: return "$";
  }
  return "?";
}

int argumentSubcode(BinaryOp op) {
  switch (op) {
    case BinaryOp::Add: return 1081;
    case BinaryOp::Sub: return 1082;
    case BinaryOp::Mul: return 1083;
    case BinaryOp::Div: return 1084;
    case BinaryOp::Mod: return 1085;
    case BinaryOp::Pow: return 1088;
    case BinaryOp::EqualExact: return 1070;
    case BinaryOp::Equal: return 1071;
    case BinaryOp::NotEqual: return 1072;
    case BinaryOp::Less: return 1073;
    case BinaryOp::LessEqual: return 1074;
    case BinaryOp::Greater: return 1075;
    case BinaryOp::GreaterEqual: return 1076;
    case BinaryOp::Contains: return 1109;
  }
  return 0;
}

Value argumentError(Runtime& rt, int subCode, std::string_view op, const Value& a, const Value* b) {
  auto e = makeError(eg::kArg, subCode, "BASE", "Argument error", std::string(op));
  e->args.push_back(a);
  // Unary operators pass no second operand, so the error then carries a single argument.
  if (b) e->args.push_back(*b);
  // Marking the error substitutable is what lets a handler's value stand as the operator's result.
  e->canSubstitute = true;
  return rt.raise(e);
}

bool textEqual(std::string_view a, std::string_view b, bool exact) {
  // With EXACT on, "ab  " equals "ab" and "ab" equals "ab  ".
  if (exact) return trimRight(a) == trimRight(b);
  // With EXACT off the right text is a prefix test: "abc" = "ab" holds, "ab" = "abc" does not, and
  // anything = "" holds.
  if (b.size() > a.size()) return false;
  return a.substr(0, b.size()) == b;
}

int textCompare(std::string_view a, std::string_view b, bool exact) {
  if (exact) return collation::compare(trimRight(a), trimRight(b));
  // Only the left text is cut to the right's length, so "abc" against "ab" compares "ab" with "ab"
  // and gives 0.
  if (a.size() > b.size()) a = a.substr(0, b.size());
  return collation::compare(a, b);
}

Value binaryOp(Runtime& rt, BinaryOp op, const Value& a, const Value& b) {
  switch (op) {
    case BinaryOp::Add:
    case BinaryOp::Sub: return addOrSub(rt, op, a, b);
    case BinaryOp::Mul:
    case BinaryOp::Div:
    case BinaryOp::Mod:
    case BinaryOp::Pow:
      if (a.isNumber() && b.isNumber()) return arithmetic(rt, op, a, b);
      return argumentError(rt, argumentSubcode(op), operatorText(op), a, &b);
    case BinaryOp::Contains:
      if (a.isText() && b.isText())
        return Value::logical(!a.asText().empty() && b.asText().find(a.asText()) != std::string_view::npos);
      return argumentError(rt, argumentSubcode(op), operatorText(op), a, &b);
    default: return compare(rt, op, a, b);
  }
}

Value negateOp(Runtime& rt, const Value& a) {
  // Negation keeps the operand's width and decimals.
  if (a.isNumber()) return Value::number(-a.asNumber(), a.width(), a.decimals());
  return argumentError(rt, 1080, "-", a, nullptr);
}

Value notOp(Runtime& rt, const Value& a) {
  if (a.isLogical()) return Value::logical(!a.asLogical());
  return argumentError(rt, 1077, ".NOT.", a, nullptr);
}

Value stepOp(Runtime& rt, const Value& a, int delta) {
  // Stepping a date moves it by whole days; numbers keep their width and decimals.
  if (a.isNumber()) return Value::number(a.asNumber() + delta, a.width(), a.decimals());
  if (a.isDate()) return Value::date(a.asDate().plusDays(delta));
  return argumentError(rt, delta > 0 ? 1086 : 1087, delta > 0 ? "++" : "--", a, nullptr);
}

}  // namespace kob
