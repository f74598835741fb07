// The figures of a final settlement as its communication states them.
// From the accumulator's entries (every key but the ones for VAT not in
// the settlement, " 55" and " 70"), the amount carried (MNIVAP: positive a
// debt, negative a credit), the previous year's credit (MNIVAAP) and the
// tax credits used (MNCREDIMP):
//   balance B = chargeable - deducted + previous debt - previous credit
//               - previous year's credit
//   interest  = 1% of B, half-up to the cent, for a quarter other than the
//               fourth with B above 0 (as the settlement computes it)
//   amount    = B + interest - tax credits; not stated for the fourth quarter
// Tax credits are only ever lowered: not used against a credit balance, cut
// to B when B is smaller, never used in the fourth quarter; `notes` says why.
#pragma once

#include <string>
#include <vector>

#include "books/vat/ivp_file.h"
#include "books/vat/vat_accumulator.h"

namespace kob::vat {

struct IvpInputs {
  Cents carried, previousYearCredit, taxCredits;
  int period = 0;        // month, or quarter with 5 for the fourth
  bool quarter = false;  // a quarterly taxpayer's quarter
};

IvpModule ivpFigures(const VatAccumulator& acc, const IvpInputs& in, std::vector<std::string>& notes);

}  // namespace kob::vat
