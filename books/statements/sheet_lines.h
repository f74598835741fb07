// SheetLines: the lines of a section of the balance sheet (the balance
// sheet proper, account types "1" and "2", or the income statement, "3"
// and "4") from the "G" records of the trial balance:
//   by account ("bilanc"): a heading per ledger (4-digit code and name),
//     one line per account with its sub-accounts netted (the last two digits
//     of the code, the name, the net excess on its side), "    Totale
//     mastro :" per ledger;
//   by ledger ("bilama"): a heading per group (2-digit code and name), one
//     line per ledger (digits 3-4 and name), " Totale Gruppo :" per group.
// Every section ends with "Totali parziali :", "Quadratura :" when the
// totals differ (the difference on the side that balances them) and
// "Totali a pareggio:" with the larger total on both sides.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kob::statements {

// One "G" record of `prs`: account code, sub-account, excess debit and
// credit in cents.
struct ExcessRecord {
  std::string code, sub;
  int64_t debit = 0, credit = 0;
};

struct SheetLine {
  enum class Kind { heading, account, total, blank };
  Kind kind = Kind::blank;
  std::string code, name;
  int64_t debit = 0, credit = 0;
};

// The net of debit and credit amounts on the larger side.
struct Net {
  int64_t debit = 0, credit = 0;
  static Net of(int64_t debit, int64_t credit) {
    return debit > credit ? Net{debit - credit, 0} : Net{0, credit - debit};
  }
};

struct SheetChart {
  // TIPO of the chart record of a code ("" when none).
  std::function<std::string(const std::string& code)> type;
  // The name of a chart record (codes of 2, 4 or 6 characters, padded).
  std::function<std::string(const std::string& code)> name;
};

struct SheetChoice {
  std::string types = "12";  // account types of the section
  bool byLedger = false;     // "bilama"
  bool zeroToo = false;      // records without excess count too (IRAP)
  // Records kept besides the type (IRAP, sub-account); none = all.
  std::function<bool(const ExcessRecord&)> keep;
};

// The section's totals before the balancing lines.
struct SectionTotals {
  int64_t debit = 0, credit = 0;
  // QUADRA: debit less credit.
  int64_t quadra() const { return debit - credit; }
};

struct Section {
  std::vector<SheetLine> lines;  // empty: no record qualified
  SectionTotals totals;
};

// The records must come in key order (code, sub-account).
Section sheetSection(const std::vector<ExcessRecord>& records, const SheetChart& chart, const SheetChoice& choice);

// The balancing lines appended to the lines of a section.
void closeSection(Section& section);

}  // namespace kob::statements
