// VatAccumulator: what the VAT registers add up while they print, per VAT
// key and in six running totals, all in whole cents.
//
// A VAT row ("I" purchase, "J" sale) is classified by the flag letter of its
// code (`ALIQUO`, the first of I E X Y S R M A present):
//   "I" (non-deductible): on a purchase row key "I" + the code's first two
//       characters and the non-deductible totals; on a sale the plain key
//       and no running total;
//   "S" on a sale still suspended (CODCDR "VSOSP "): key "S" + 2 and the
//       suspended totals;
//   "Y" (VAT not due by the seller): key "Y" + 2, no running total;
//   otherwise the plain key (the code's first three characters) and the
//       ordinary totals.
// The entry of the key then takes taxable (debit + credit) and tax (IVA):
// purchases (class "A") in its non-deductible pair for "I" keys, else its
// purchase pair; sales (class "V") in its "Y" pair, its suspended pair or
// its sales pair; rows of other classes add nothing to the entries.
//
// As the expression language sees it, AIVA is an array of entries of 11
// elements: key; purchase taxable, tax; sales taxable, tax; non-deductible
// taxable, tax; "Y" taxable, tax; suspended taxable, tax.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "books/common/journal_row.h"
#include "platform/core/value.h"

namespace kob::vat {

enum VatPair { kPurchase = 0, kSales = 1, kNonDeductible = 2, kNotDue = 3, kSuspended = 4 };

struct VatEntry {
  std::string key;
  std::array<int64_t, 10> amounts{};  // taxable, tax of each pair in VatPair order
  int64_t taxable(VatPair p) const { return amounts[static_cast<size_t>(p) * 2]; }
  int64_t tax(VatPair p) const { return amounts[static_cast<size_t>(p) * 2 + 1]; }
};

struct VatTotals {
  int64_t taxable = 0, tax = 0;  // MTOTIMP, MTOTIVA
  int64_t taxableNonDeductible = 0, taxNonDeductible = 0;  // MTOTIMPIND, MTOTIVAIND
  int64_t taxableSuspended = 0, taxSuspended = 0;          // MTOTIMPSOSP, MTOTIVASOSP
};

// What one row moves: the key it adds to (empty: none), the pair of the
// entry that takes its amounts (none for a class other than "A" and "V")
// and the running totals it adds to.
struct VatMove {
  std::string key;
  std::optional<VatPair> pair;
  VatTotals totals;
};

class VatAccumulator {
 public:
  // The key a row adds to; empty for a row that is no VAT row.
  static std::string keyOf(const common::JournalRecord& row, char flag);
  // What the row moves; `flag` is the code's flag letter (blank: none).
  static VatMove moveOf(const common::JournalRecord& row, char flag);
  // PROGIVA for one row; `flag` is the code's flag letter (blank: none).
  void add(const common::JournalRecord& row, char flag);

  const std::vector<VatEntry>& entries() const { return entries_; }
  VatTotals& totals() { return totals_; }
  const VatTotals& totals() const { return totals_; }
  VatEntry* find(const std::string& key);
  // Ascending by key; when empty, one entry with an empty key.
  void sortForSettlement();
  // The cash-basis settlement shows the non-deductible keys "I" + code as
  // code + "I".
  void renameNonDeductibleKeys();

  Value toArray() const;
  static VatAccumulator fromArray(const Value& array);

 private:
  std::vector<VatEntry> entries_;
  VatTotals totals_;
};

// The taxable amount and the tax of a register row: as the journal stores
// them (debit + credit, IVA), except for the purchase codes above 100 whose
// amount includes the tax, split at the code's rate (the taxable part
// rounded up to the cent).
struct RowAmounts {
  int64_t taxable = 0, tax = 0;
};
RowAmounts registerRowAmounts(const std::string& code, int64_t total, int64_t tax, double rate);
// The same for a code whose number (vatCodeValue) is known.
RowAmounts registerRowAmounts(int codeValue, int64_t total, int64_t tax, double rate);

// The number a VAT code stands for (its leading digits after blanks).
int vatCodeValue(const std::string& code);

}  // namespace kob::vat
