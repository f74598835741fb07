// The figures of the VAT inquiries.
#include "books/vat/vat_inquiries.h"

#include "books/vat/vat_accumulator.h"

namespace kob::vat {

// Cents::percent applies the rate to the taxable amount; the difference is the booked VAT minus
// that figure, so it is positive when more VAT was booked than the rate gives.
RateCheck rateCheck(Cents taxable, Cents vat, double rate) {
  RateCheck r;
  r.theoretical = taxable.percent(rate);
  r.difference = vat - r.theoretical;
  return r;
}

bool ventilate(Cents receipts, std::vector<VentilationLine>& lines) {
  Cents purchases;
  for (const VentilationLine& l : lines) purchases += l.purchaseTaxable + l.purchaseTax;
  // An empty list also returns false, and then no line is touched.
  if (purchases == Cents() || lines.empty()) return false;
  Cents spread;
  for (size_t i = 0; i < lines.size(); ++i) {
    VentilationLine& l = lines[i];
    const Cents base = l.purchaseTaxable + l.purchaseTax;
    // receipts x base / purchases, half away from zero, in whole cents.
    const long double share = static_cast<long double>(receipts.count()) * base.count() / purchases.count();
    // Example: receipts 10000 cents and bases of 1000 and 2000 cents give a first share of 10000 ×
    // 1000 / 3000 = 3333.33, which rounds to 3333. The last line takes 10000 − 3333 = 6667, so the
    // rounding is absorbed there.
    l.gross = i + 1 == lines.size() ? receipts - spread : Cents::whole(static_cast<int64_t>(share < 0 ? share - 0.5L : share + 0.5L));
    spread += l.gross;
    int rate = vatCodeValue(l.key);
    if (rate > 49) rate = 0;
    // Example: a gross amount of 122.00 at rate 22 gives a taxable part of 122 × 100 / 122 =
    // 100.00 and 22.00 of tax.
    l.salesTaxable = Cents::of(l.gross.amount() * 100.0 / (100.0 + rate));
    l.salesTax = l.gross - l.salesTaxable;
  }
  return true;
}

}  // namespace kob::vat
