// Row formulas: the row references of a layout's formula filled in.
#include "platform/core/row_formula.h"

#include <charconv>

namespace kob {

namespace {

// The row a reference ("r" or "r-N") names from `row`; 0 when it is none.
long referencedRow(std::string_view ref, long row) {
  if (ref == "r") return row;
  if (ref.size() < 3 || ref.substr(0, 2) != "r-") return 0;
  long up = 0;
  const std::string_view digits = ref.substr(2);
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), up);
  if (ec != std::errc() || end != digits.data() + digits.size() || up < 1) return 0;
  return row - up;
}

}  // namespace

std::optional<std::string> rowFormula(std::string_view formula, long row) {
  if (formula.size() < 2 || formula[0] != '=') return std::nullopt;
  std::string out;
  for (size_t i = 0; i < formula.size(); ++i) {
    if (formula[i] == '}') return std::nullopt;
    if (formula[i] != '{') {
      out += formula[i];
      continue;
    }
    const size_t close = formula.find('}', i);
    if (close == std::string_view::npos) return std::nullopt;
    const long target = referencedRow(formula.substr(i + 1, close - i - 1), row);
    if (target < 1) return std::nullopt;
    out += std::to_string(target);
    i = close;
  }
  return out;
}

}  // namespace kob
