// SheetLines: the lines of a section of the balance sheets (the balance
// sheet proper, account types "1" and "2", or the income statement, "3"
// and "4") from the "G" records of one or more trial balances, one column
// of debit and credit per trial balance (the current year alone, the
// previous year beside it, five years, five companies):
//   by account ("bilanc" and the comparative layouts): a heading per ledger
//     (4-digit code and name), one line per account (per account and name
//     when the records carry their own names) with its sub-accounts netted
//     in each column (the last two digits of the code, the name, the net
//     excess on its side), "    Totale mastro :" per ledger;
//   by ledger ("bilama", "bcompas"): a heading per group (2-digit code and
//     name), one line per ledger (digits 3-4 and name), " Totale Gruppo :"
//     per group.
// Every section ends with "Totali parziali :", "Quadratura :" when the
// totals of a column differ (the difference on the side that balances
// them) and "Totali a pareggio:" with the larger total of each column on
// both sides.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kob::statements {

// One "G" record: account code, sub-account, the excess debit and credit of
// each column in cents, and the account's name when the record carries its
// own ("" = the chart's) and its type ("" = the chart's).
struct ExcessRecord {
  std::string code, sub;
  std::vector<int64_t> debit, credit;
  std::string name, type;
  ExcessRecord(std::string c, std::string s, int64_t d, int64_t a)
      : code(std::move(c)), sub(std::move(s)), debit{d}, credit{a} {}
  ExcessRecord(std::string c, std::string s, std::vector<int64_t> d, std::vector<int64_t> a, std::string n = "")
      : code(std::move(c)), sub(std::move(s)), debit(std::move(d)), credit(std::move(a)), name(std::move(n)) {}
  bool zero() const;
};

// The net of debit and credit amounts on the larger side.
struct Net {
  int64_t debit = 0, credit = 0;
  static Net of(int64_t debit, int64_t credit) {
    return debit > credit ? Net{debit - credit, 0} : Net{0, credit - debit};
  }
};

struct SheetLine {
  enum class Kind { heading, account, total, blank };
  Kind kind = Kind::blank;
  std::string code, name;
  std::vector<Net> columns;
  int64_t debit() const { return columns.empty() ? 0 : columns[0].debit; }
  int64_t credit() const { return columns.empty() ? 0 : columns[0].credit; }
};

struct SheetChart {
  // TIPO of the chart record of a code ("" when none).
  std::function<std::string(const std::string& code)> type;
  // The name of a chart record (codes of 2, 4 or 6 characters, padded).
  std::function<std::string(const std::string& code)> name;
};

struct SheetChoice {
  std::string types = "12";  // account types of the section
  bool byLedger = false;     // "bilama", "bcompas"
  bool zeroToo = false;      // records without excess count too (IRAP)
  bool sumColumn = false;    // a last column with the sums of the others (consolidated)
  // Records kept besides the type (IRAP, sub-account); none = all.
  std::function<bool(const ExcessRecord&)> keep;
};

struct Section {
  std::vector<SheetLine> lines;  // empty: no record qualified
  std::vector<Net> totals;       // per column, debit and credit (not netted)
  // QUADRA of the first column: debit less credit.
  int64_t quadra() const { return totals.empty() ? 0 : totals[0].debit - totals[0].credit; }
};

// The records must come in key order (code, then name or sub-account).
Section sheetSection(const std::vector<ExcessRecord>& records, const SheetChart& chart, const SheetChoice& choice);

// The balancing lines appended to the lines of a section.
void closeSection(Section& section);

}  // namespace kob::statements
