// TrialSums: the trial balance of a period in memory, one entry per account
// type + code + sub-account ("G" chart account, "C" customer, "F" supplier),
// with the opening debit and credit and the period's debit and credit in
// whole cents (every amount rounded to the cent by the platform's rule
// before it is added). The entries are kept in the key order of `prs`
// (CONTIP + CODICE + SCONTO, each padded to its width).
//
// Which journal rows count, and where (mode "N" leaves the closing entries
// out, "S" takes the "BC" rows, "T" and "W" the second entry series):
//   counted rows: class "A", "V" or "P", row letter none of B D H L P;
//   opening part: types "BA", "AP", and "WA" in modes T and W;
//   period part:  "BC" in mode S; "W " in modes T and W; any type but
//                 "BC", "W ", "WC", "WA" when the mode is not W.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

namespace kob::balance {

struct TrialAmounts {
  int64_t openDebit = 0, openCredit = 0, debit = 0, credit = 0;
  void add(const TrialAmounts& o) {
    openDebit += o.openDebit;
    openCredit += o.openCredit;
    debit += o.debit;
    credit += o.credit;
  }
  // The excess: the greater side less the smaller, on that side.
  int64_t excessDebit() const { return debit > credit ? debit - credit : 0; }
  int64_t excessCredit() const { return debit > credit ? 0 : credit - debit; }
};

// CONTIP (1), CODICE (6), SCONTO (6), padded.
using TrialKey = std::tuple<std::string, std::string, std::string>;

// One journal row as the trial balance reads it.
struct TrialRow {
  std::string cls, letter, type;  // CDOC, RIGA, CAUS (2 characters)
  TrialKey key;
  int64_t debit = 0, credit = 0;  // cents
};

class TrialSums {
 public:
  // The mode letter "N", "S", "T" or "W".
  explicit TrialSums(char mode) : mode_(mode) {}

  static bool counted(const TrialRow& row);
  bool opening(const std::string& type) const;
  bool period(const std::string& type) const;

  // Adds one journal row; the running totals follow the period part.
  void addRow(const TrialRow& row);
  // Adds amounts read elsewhere (the frozen progressives) without touching
  // the running totals: frozen months enter unchecked.
  void addAmounts(const TrialKey& key, const TrialAmounts& a) { entries_[key].add(a); }

  int64_t runningDebit() const { return runDebit_; }
  int64_t runningCredit() const { return runCredit_; }
  bool balanced() const { return runDebit_ == runCredit_; }

  std::map<TrialKey, TrialAmounts>& entries() { return entries_; }
  const std::map<TrialKey, TrialAmounts>& entries() const { return entries_; }

  // The key of the control account "G" + code that a party's amounts join:
  // the first entry of that account whatever its sub-account, else a new one
  // with a blank sub-account.
  TrialKey controlKey(const std::string& code) const;

 private:
  char mode_;
  std::map<TrialKey, TrialAmounts> entries_;
  int64_t runDebit_ = 0, runCredit_ = 0;
};

}  // namespace kob::balance
