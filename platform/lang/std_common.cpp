// Shared pieces of the standard library: the argument error, integer
// arguments, Str()'s number text, Windows-1252 case mapping, and the one
// registration call.
#include <algorithm>
#include <cmath>

#include "platform/core/error.h"
#include "platform/core/number.h"
#include "platform/core/picture.h"
#include "platform/lang/stdlib.h"

namespace kob {

void registerStandardLibrary(Runtime& rt) {
  stdlib::registerTextFunctions(rt);
  stdlib::registerNumberFunctions(rt);
  stdlib::registerDateFunctions(rt);
  stdlib::registerArrayFunctions(rt);
  stdlib::registerConversionFunctions(rt);
  stdlib::registerMemoFunctions(rt);
}

namespace stdlib {

Value argumentError(Runtime& rt, std::string_view function, const Args& args, int subCode) {
  auto e = makeError(eg::kArg, subCode, "BASE", "Argument error", upperName(function));
  for (int i = 0; i < args.size(); ++i) e->args.push_back(args[i]);
  e->canSubstitute = true;
  return rt.raise(e);
}

int64_t toInteger(double v) {
  constexpr double kLimit = 9007199254740992.0;  // 2^53
  if (std::isnan(v)) return 0;
  return static_cast<int64_t>(std::trunc(std::clamp(v, -kLimit, kLimit)));
}

int toInt(double v) { return static_cast<int>(std::clamp<int64_t>(toInteger(v), INT32_MIN, INT32_MAX)); }

bool absentOrNumber(const Args& a, int i) { return !a.has(i) || a[i].isNumber(); }

std::string numberText(const Runtime& rt, const Value& n, std::optional<int> width, std::optional<int> decimals) {
  constexpr int kMaxWidth = 65535;
  // SET FIXED gives its decimals to numbers that have a fraction; a whole
  // number without decimals (a counter, a page number) stays whole.
  const bool whole = n.decimals() == 0 && std::trunc(n.asNumber()) == n.asNumber();
  int dec = decimals                        ? std::clamp(*decimals, 0, kMaxWidth)
            : width                         ? 0
            : rt.settings().fixed && !whole ? rt.settings().decimals
                                            : n.decimals();
  int w;
  if (width && *width > 0) {
    w = std::min(*width, kMaxWidth);
  } else {
    int own = n.decimals() > 0 ? n.decimals() + 1 : 0;
    int intWidth = n.width() > own ? n.width() - own : 10;
    w = std::min(intWidth + (dec > 0 ? dec + 1 : 0), kMaxWidth);
  }
  return formatFixed(n.asNumber(), w, dec);
}

std::string upper(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), charclass::toUpper);
  return out;
}

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), charclass::toLower);
  return out;
}

}  // namespace stdlib
}  // namespace kob
