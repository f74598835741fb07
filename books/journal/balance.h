// Totals of an edit table (`tmov`, or `tmag` of the warehouse rows):
// - QUADRAPN: TOTDA, the amounts of the debit rows (DA "D"), and TOTAV,
//   those of the credit rows; summed in cents, so a plain document balances
//   exactly when TOTDA equals TOTAV;
// - QUADRAVE and RIEPIVA: the VAT summary AALIVA, one entry {rate, taxable,
//   VAT} per rate (a rate above 49 counts as 0), with TOTDA the taxable
//   total, TIVA the VAT computed per rate on the rounded taxable amounts and
//   TOTAV the VAT typed on the rows (checked against TIVA within one cent,
//   per rate for a received e-invoice). Every amount is rounded to the cent by
//   the platform's rule before it is added or compared.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/value.h"
#include "platform/lang/runtime.h"

namespace kob::journal {

struct DebitCredit {
  int64_t debit = 0, credit = 0;  // cents
  bool balanced() const { return debit == credit; }
};

class VatSummary {
 public:
  struct Entry {
    double rate = 0;
    int64_t taxable = 0, vat = 0;  // cents
  };
  // RIEPIVA: adds a row to the entry of its rate.
  void add(double taxable, double vat, double rate);
  const std::vector<Entry>& entries() const { return entries_; }
  int64_t taxableTotal() const;  // TOTDA
  int64_t rowVat() const;        // TOTAV
  int64_t computedVat() const;   // TIVA
  // The invoice check: the typed VAT may differ from the computed VAT by one
  // cent, not by two. A typed invoice is checked on the whole document; a
  // received e-invoice (`perRate`), whose VAT comes rate by rate from the
  // seller's summary, each rate on its own: two rates each one cent off pass.
  bool withinTolerance(bool perRate = false) const;
  // The computed VAT less the row VAT of the first rate beyond the
  // tolerance (of the whole document unless `perRate`); 0 when none.
  int64_t gapToCorrect(bool perRate = false) const;
  // AALIVA as an array of {rate, taxable, VAT}.
  Value toArray() const;
  static VatSummary fromArray(const Value& array);

 private:
  std::vector<Entry> entries_;
};

class Balance {
 public:
  // QUADRAPN on the current table; sets TOTDA and TOTAV.
  static DebitCredit plain(Runtime& rt);
  // QUADRAVE on the current table; false (with a message) when the VAT
  // rates cannot be read. `quiet` false: the row being typed counts with the
  // values of the running form and the totals line is shown.
  static bool vat(Runtime& rt, bool quiet);
};

}  // namespace kob::journal
