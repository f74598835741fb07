// The figures of a settlement communication's module.
#include "books/vat/ivp_figures.h"

#include "books/vat/settlement.h"

namespace kob::vat {
namespace {

// A key counts as outside when it occurs in the text " 55, 70", e.g. " 55"; the empty key never
// does.
bool outsideSettlement(const std::string& key) { return !key.empty() && std::string(" 55, 70").find(key) != std::string::npos; }

}  // namespace

IvpModule ivpFigures(const VatAccumulator& acc, const IvpInputs& in, std::vector<std::string>& notes) {
  IvpModule m;
  m.period = in.period;
  m.quarter = in.quarter;
  for (const VatEntry& e : acc.entries()) {
    if (outsideSettlement(e.key)) continue;
    m.active += Cents::whole(e.taxable(kSales) + e.taxable(kNotDue) + e.taxable(kSuspended));
    m.passive += Cents::whole(e.taxable(kPurchase) + e.taxable(kNonDeductible));
    m.chargeable += Cents::whole(e.tax(kSales));
    m.deducted += Cents::whole(e.tax(kPurchase));
  }
  const Cents zero;
  // The balance is positive when chargeable VAT exceeds deducted VAT; the carried amount goes to
  // exactly one side, or neither when it is zero.
  m.balance = m.chargeable - m.deducted;
  if (in.carried > zero) m.previousDebt = in.carried;
  if (in.carried < zero) m.previousCredit = -in.carried;
  m.previousYearCredit = in.previousYearCredit;
  // The fourth quarter is period 4 or more, written as 5.
  const bool fourth = in.quarter && in.period >= 4;
  m.taxCredits = fourth ? zero : in.taxCredits;
  // B also subtracts autoEu, e.g. chargeable 1000, deducted 400, carried -100 gives previousCredit
  // 100 and B 500.
  const Cents b = m.balance + m.previousDebt - m.previousCredit - m.previousYearCredit - m.autoEu;
  // Interest applies only to quarters 1 to 3 with B above zero, e.g. B 500 gives interest 5.
  if (in.quarter && !fourth && b > zero) m.interest = Cents::whole(quarterlyInterest(b.count()));
  if (m.taxCredits > zero) {
    if (b < zero) {
      m.taxCredits = zero;
      notes.push_back("Credito d'imposta non applicabile\npoich\xE9 la liquidazione \xE8 a credito");
    } else if (b < m.taxCredits) {
      m.taxCredits = b;
      notes.push_back("Il credito d'imposta applicato \xE8 stato ridotto\nfino a concorrenza dell'IVA a debito");
    }
  }
  // The fourth quarter states no amount; otherwise, e.g. B 500, interest 5, no credits and no
  // advance give 505.
  m.amount = fourth ? zero : b + m.interest - m.taxCredits - m.advance;
  return m;
}

}  // namespace kob::vat
