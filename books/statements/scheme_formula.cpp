// The left-to-right evaluator of the schemes' formulas.
#include "books/statements/scheme_formula.h"

#include <cmath>
#include <cstdlib>
#include <cstdio>

#include "platform/core/text.h"

namespace kob::statements {
namespace {

// A point counts as part of a number, so "C1.5" reads the constant 1.5 and "101.2" is kept whole
// as one account prefix.
bool numeric(char c) { return (c >= '0' && c <= '9') || c == '.'; }

// The digits and points from `at`; `at` moves past them.
std::string numberText(std::string_view text, size_t& at) {
  const size_t from = at;
  while (at < text.size() && numeric(text[at])) ++at;
  return std::string(text.substr(from, at - from));
}

double valueOf(const std::string& s) { return s.empty() ? 0 : std::strtod(s.c_str(), nullptr); }

}  // namespace

// Example: "1.5x" gives 4 and "12" gives 0, so an empty text and an all-numeric one both give 0.
size_t nparse(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (!numeric(text[i])) return i + 1;
  return 0;
}

double applyOperator(double running, double operand, char op, bool& divisionByZero) {
  switch (op) {
    case '-': return running - operand;
    case '*': return running * operand;
    case '/':
      if (operand == 0) {
        divisionByZero = true;
        return 0;
      }
      return running / operand;
    default: return running + operand;
  }
}

// Rounds to the nearest whole number and keeps only its last five digits, and a negative number
// gives "00000". For example, 10 gives "00010" and 123456 gives "23456".
std::string rowNumber(double n) {
  const long long v = std::llround(n);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%05lld", v < 0 ? 0 : v % 100000);
  return buf;
}

CompiledFormula compileFormula(std::string_view formula) {
  const std::string_view text = trimmedView(formula);
  CompiledFormula f;
  char op = '+';
  size_t at = 0;
  // The operator stays in force until the next one, so "R10-3C2" gives row "00010" with "+", then
  // prefix "3" with "-", then constant 2 with "-".
  while (at < text.size()) {
    const char c = text[at];
    if (c == '+' || c == '-' || c == '*' || c == '/') {
      op = c;
      ++at;
    } else if (c == 'C' || c == 'R') {
      ++at;
      // A "C" or "R" with no digits reads as 0, so a bare "R" reads row "00000".
      const double n = valueOf(numberText(text, at));
      if (c == 'C') f.items.push_back({FormulaItem::Kind::Constant, op, n, {}});
      else f.items.push_back({FormulaItem::Kind::Row, op, 0, rowNumber(n)});
    } else if (c >= '0' && c <= '9') {
      f.items.push_back({FormulaItem::Kind::Accounts, op, 0, numberText(text, at)});
    } else {
      // A space between items also ends up here, and the items read before it are still evaluated.
      f.ok = false;
      f.badRest = std::string(text.substr(at));
      break;
    }
  }
  return f;
}

// The text is compiled again on every call.
FormulaResult evaluateFormula(std::string_view formula, const FormulaSources& sources) {
  return evaluateCompiled(compileFormula(formula), sources.accounts, sources.row);
}

}  // namespace kob::statements
