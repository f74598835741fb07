// Number functions: Int, Round, Abs, Min, Max, Mod. Results keep the display
// width and decimals the language gives them; rounding is half away from
// zero on the shortest decimal form (roundHalfAway).
#include <algorithm>
#include <cmath>

#include "platform/core/error.h"
#include "platform/core/number.h"
#include "platform/lang/stdlib.h"

namespace kob::stdlib {

namespace {

Value intFn(Runtime& rt, Args& a) {
  if (!a[0].isNumber()) return argumentError(rt, "INT", a, 1090);
  double v = std::trunc(a[0].asNumber());
  int own = a[0].decimals() > 0 ? a[0].decimals() + 1 : 0;
  return Value::number(v == 0 ? 0.0 : v, a[0].width() > own ? a[0].width() - own : 0, 0);
}

Value round(Runtime& rt, Args& a) {
  if (!a[0].isNumber() || !a[1].isNumber()) return argumentError(rt, "ROUND", a, 1094);
  int decimals = std::clamp(toInt(a[1].asNumber()), -30, 30);
  double r = roundHalfAway(a[0].asNumber(), decimals);
  return Value::number(r == 0 ? 0.0 : r, 0, std::max(decimals, 0));
}

Value absFn(Runtime& rt, Args& a) {
  if (!a[0].isNumber()) return argumentError(rt, "ABS", a, 1089);
  return Value::number(std::fabs(a[0].asNumber()), a[0].width(), a[0].decimals());
}

// Min and Max take two numbers, dates or logicals of the same kind and give
// back one of them unchanged (the first when they are equal).
bool comparable(const Value& x, const Value& y) {
  return x.type() == y.type() && (x.isNumber() || x.isDate() || x.isLogical());
}

bool less(const Value& x, const Value& y) {
  if (x.isNumber()) return x.asNumber() < y.asNumber();
  if (x.isDate()) return x.asDate() < y.asDate();
  return !x.asLogical() && y.asLogical();
}

Value minFn(Runtime& rt, Args& a) {
  if (!comparable(a[0], a[1])) return argumentError(rt, "MIN", a, 1092);
  return less(a[1], a[0]) ? a[1] : a[0];
}

Value maxFn(Runtime& rt, Args& a) {
  if (!comparable(a[0], a[1])) return argumentError(rt, "MAX", a, 1093);
  return less(a[0], a[1]) ? a[1] : a[0];
}

// Digits after the point in the shortest decimal form of v, or -1 when the
// form is exponential or has more than 9.
int decimalPlaces(double v) {
  std::string s = shortestDecimal(v);
  if (s.find_first_of("eE") != std::string::npos) return -1;
  size_t dot = s.find('.');
  int places = dot == std::string::npos ? 0 : static_cast<int>(s.size() - dot - 1);
  return places > 9 ? -1 : places;
}

// The remainder with the sign of the divisor, computed on the decimal values
// when both are short decimals (so Mod(0.3, 0.1) is 0, not 0.0999...).
double modulo(double x, double y) {
  int px = decimalPlaces(x), py = decimalPlaces(y);
  double r;
  double scale = std::pow(10.0, std::max(px, py));
  if (px >= 0 && py >= 0 && std::fabs(x) * scale < 9e15 && std::fabs(y) * scale < 9e15) {
    auto ix = static_cast<int64_t>(std::llround(x * scale)), iy = static_cast<int64_t>(std::llround(y * scale));
    r = static_cast<double>(ix % iy) / scale;
  } else {
    r = std::fmod(x, y);
  }
  if (r != 0 && ((r < 0) != (y < 0))) r += y;
  return r == 0 ? 0.0 : r;
}

Value mod(Runtime& rt, Args& a) {
  if (!a[0].isNumber() || !a[1].isNumber()) return argumentError(rt, "MOD", a, 1085);
  double x = a[0].asNumber(), y = a[1].asNumber();
  if (y == 0) {
    auto e = makeError(eg::kZeroDiv, 1341, "BASE", "Zero divisor", "%");
    e->args = {a[0], a[1]};
    e->canSubstitute = true;
    return rt.raise(e);
  }
  return Value::number(modulo(x, y), 0, std::max(a[0].decimals(), a[1].decimals()));
}

}  // namespace

void registerNumberFunctions(Runtime& rt) {
  auto& f = rt.functions();
  f.add("INT", intFn);
  f.add("ROUND", round);
  f.add("ABS", absFn);
  f.add("MIN", minFn);
  f.add("MAX", maxFn);
  f.add("MOD", mod);
  // Side-effect free: allowed in index keys and conditions.
  rt.functions().markPure({"INT", "ROUND", "ABS", "MIN", "MAX", "MOD"});
}

}  // namespace kob::stdlib
