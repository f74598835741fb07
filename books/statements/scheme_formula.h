// The formulas of the reclassification schemes, read from left to right
// without precedence or parentheses. The running value starts at 0 and the
// operator at "+"; each item is
//   "+", "-", "*", "/"  the operator for every operand that follows;
//   "C" + number        a constant;
//   "R" + number        the value of that row of the scheme ("R10" reads
//                       row "00010"; a missing row gives 0);
//   a number            an account prefix: the sum of the excess (debit
//                       less credit) of the "G" accounts beginning with it;
//                       when the prefix's group is of type "2" the whole
//                       running value changes sign after the operand;
//   anything else       an error: the rest of the formula from that item is
//                       reported and the row keeps its value.
// A division by 0 sets the running value to 0 and is reported.
// A formula is read once into its items (compileFormula) and evaluated as
// often as needed without reading its text again.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kob::statements {

// NPARSE: the position (1-based) of the first character that is neither a
// digit nor "."; 0 when every character is one.
size_t nparse(std::string_view text);

// OPERATORE: the running value combined with an operand.
double applyOperator(double running, double operand, char op, bool& divisionByZero);

struct AccountSum {
  double sum = 0;
  std::string groupType;  // TIPO of the prefix's group
};

struct FormulaSources {
  std::function<AccountSum(const std::string& prefix)> accounts;
  std::function<double(const std::string& row)> row;  // five digits
};

struct FormulaResult {
  bool ok = true;
  double value = 0;
  std::string badRest;          // the formula from the bad item
  bool divisionByZero = false;
};

FormulaResult evaluateFormula(std::string_view formula, const FormulaSources& sources);

// One operand of a formula with the operator in force for it.
struct FormulaItem {
  enum class Kind : char { Constant, Row, Accounts };
  Kind kind = Kind::Constant;
  char op = '+';
  double number = 0;  // a constant
  std::string text;   // a row number (five digits) or an account prefix
};

// A formula read into its operands; a bad item ends it (`ok` false, the rest
// of the formula from that item in `badRest`), after the operands before it.
struct CompiledFormula {
  std::vector<FormulaItem> items;
  bool ok = true;
  std::string badRest;
};

CompiledFormula compileFormula(std::string_view formula);

// The formula's value: `accounts(prefix)` gives an AccountSum, `row(number)`
// a double; both are asked in the formula's order.
template <class Accounts, class Row>
FormulaResult evaluateCompiled(const CompiledFormula& f, Accounts&& accounts, Row&& row) {
  FormulaResult r;
  for (const FormulaItem& item : f.items) {
    switch (item.kind) {
      case FormulaItem::Kind::Constant:
        r.value = applyOperator(r.value, item.number, item.op, r.divisionByZero);
        break;
      case FormulaItem::Kind::Row:
        r.value = applyOperator(r.value, row(item.text), item.op, r.divisionByZero);
        break;
      case FormulaItem::Kind::Accounts: {
        const AccountSum s = accounts(item.text);
        r.value = applyOperator(r.value, s.sum, item.op, r.divisionByZero);
        if (s.groupType == "2") r.value = -r.value;
        break;
      }
    }
  }
  r.ok = f.ok;
  r.badRest = f.badRest;
  return r;
}

// A row number padded to five digits ("10" -> "00010").
std::string rowNumber(double n);

}  // namespace kob::statements
