// Settlement: the periodic VAT settlement of a register run. From the
// accumulator's entries it sums the purchase, sales, non-deductible, "Y"
// and suspended columns and computes the result
//   R = carried (MNIVAP) - previous year's credit (MNIVAAP) + sales tax - purchase tax
// (non-deductible, "Y" and suspended tax are listed but stay out of R). For a
// quarterly period with R of 0 or more the interest of 1% is added; it goes
// to the tax agency, so it is rounded half-up to the cent (1% of 1,000.40
// is 10.00).
//
// Period kinds: a quarterly taxpayer (company setting "A102" FILLER 1 = "T")
// settling one calendar quarter has a quarterly period (LTRIM); any other
// taxpayer settling one whole calendar month has a monthly period (LMESE).
#pragma once

#include <cstdint>

#include "books/vat/vat_accumulator.h"
#include "platform/core/date.h"

namespace kob::vat {

struct PeriodKind {
  bool quarter = false;  // LTRIM
  bool month = false;    // LMESE
  bool settles() const { return quarter || month; }
};
PeriodKind periodKind(bool quarterlyTaxpayer, Date first, Date last);

struct SettlementFigures {
  // ta1/ta2, tv1/tv2, ti1/ti2, ty1/ty2, tz1/tz2 of the layout.
  int64_t purchaseTaxable = 0, purchaseTax = 0, salesTaxable = 0, salesTax = 0;
  int64_t nonDeductibleTaxable = 0, nonDeductibleTax = 0, notDueTaxable = 0, notDueTax = 0;
  int64_t suspendedTaxable = 0, suspendedTax = 0;
  int64_t result = 0;    // R
  int64_t interest = 0;  // quarterly period with R >= 0
  int64_t withInterest() const { return result + interest; }
};

SettlementFigures settle(const VatAccumulator& acc, int64_t carried, int64_t previousYearCredit, bool quarterPeriod);

// 1% of an amount in cents, rounded half-up to the cent.
int64_t quarterlyInterest(int64_t cents);

}  // namespace kob::vat
