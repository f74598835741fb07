// The figures of the VAT inquiries:
//   theoretical VAT of a row: the code's rate on its taxable amount, by the
//     platform's one rounding rule, and the difference from the VAT booked;
//   ventilation: a period's retail receipts spread over VAT rates in
//     proportion to the purchases (taxable + tax) of a goods group; each
//     rate's gross amount rounded to the cent, the remainder on the last
//     rate so that they add up to the receipts; the taxable part of a gross
//     amount at its rate (keys above 49 count rate 0) rounded to the cent,
//     the tax the rest.
#pragma once

#include <string>
#include <vector>

#include "platform/core/cents.h"

namespace kob::vat {

struct RateCheck {
  Cents theoretical, difference;
};
RateCheck rateCheck(Cents taxable, Cents vat, double rate);

struct VentilationLine {
  std::string key;
  Cents purchaseTaxable, purchaseTax;  // the group's purchases of the key
  Cents gross, salesTaxable, salesTax;
};

// The lines with their purchases filled in get their sales figures; false
// when the purchases add up to nothing.
bool ventilate(Cents receipts, std::vector<VentilationLine>& lines);

}  // namespace kob::vat
