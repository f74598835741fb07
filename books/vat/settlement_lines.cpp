// The lines of the settlement print.
#include "books/vat/settlement_lines.h"

namespace kob::vat {

// Builds the body of the settlement print from a SettlementPrint: one columns line per entry of
// the sorted accumulator, a subtotal inserted before the first prefixed key, the non-deductible
// and other-sales line, the grand totals, and then labelled summary lines down to R and the
// interest. The amounts come both from each entry and from the precomputed figures, which are
// expected to come from settle over the same accumulator.
std::vector<SettlementLine> settlementLines(const SettlementPrint& p) {
  using Kind = SettlementLine::Kind;
  std::vector<SettlementLine> out;
  const SettlementFigures& f = p.figures;
  auto columns = [&](int64_t a, int64_t b, const std::string& mid, int64_t c, int64_t d) {
    out.push_back({Kind::columns, mid, {a, b, c, d}});
  };
  auto text = [&](std::string t) { out.push_back({Kind::text, std::move(t), {}}); };
  auto labelled = [&](const char* label, int64_t amount) { out.push_back({Kind::labelled, label, {amount, 0, 0, 0}}); };
  bool subtotal = false;
  for (const VatEntry& e : p.acc->entries()) {
    // Sorted keys put the plain numeric codes before those starting with I, S, X or Y, so the
    // subtotal of the ordinary purchase and sales pairs comes just before the first prefixed
    // entry; the empty key added by sortForSettlement never triggers it.
    if (!subtotal && !e.key.empty() && std::string("ISXY").find(e.key[0]) != std::string::npos) {
      columns(f.purchaseTaxable, f.purchaseTax, "", f.salesTaxable, f.salesTax);
      subtotal = true;
    }
    // Any key that contains 'I', whether "I22" or the renamed cash-basis "22I", takes its purchase
    // columns from the non-deductible pair.
    const bool nonDeductible = e.key.find('I') != std::string::npos;
    const int64_t pt = nonDeductible ? e.taxable(kNonDeductible) : e.taxable(kPurchase);
    const int64_t px = nonDeductible ? e.tax(kNonDeductible) : e.tax(kPurchase);
    columns(pt, px, e.key.empty() ? "" : p.describe(e.key), e.taxable(kSales) + e.taxable(kNotDue) + e.taxable(kSuspended),
            e.tax(kSales) + e.tax(kNotDue) + e.tax(kSuspended));
  }
  const int64_t otherTaxable = f.notDueTaxable + f.suspendedTaxable, otherTax = f.notDueTax + f.suspendedTax;
  // The separator and this line appear only when there is non-deductible or "Y"/suspended taxable;
  // a tax with zero taxable prints as 0.
  if (f.nonDeductibleTaxable != 0 || otherTaxable != 0) {
    text(std::string(80, '\x97'));
    columns(f.nonDeductibleTaxable, f.nonDeductibleTaxable != 0 ? f.nonDeductibleTax : 0, "", otherTaxable,
            otherTaxable != 0 ? otherTax : 0);
  }
  text(std::string(80, '-'));
  columns(f.purchaseTaxable + f.nonDeductibleTaxable, f.purchaseTax + f.nonDeductibleTax, "",
          f.salesTaxable + otherTaxable, f.salesTax + otherTax);
  // The totals line adds taxable and tax together: a purchase taxable of 100.00 with 22.00 of tax
  // and nothing non-deductible gives 122.00.
  out.push_back({Kind::totals,
                 "Tot. Acquisti :",
                 {f.purchaseTaxable + f.purchaseTax + f.nonDeductibleTaxable + f.nonDeductibleTax, 0,
                  f.salesTaxable + f.salesTax + otherTaxable + otherTax, 0}});
  text("");
  labelled("Totale IVA Vendite   : ", f.salesTax);
  labelled("Totale IVA Acquisti  : ", f.purchaseTax);
  labelled("IVA Prec. Cre/Deb/Acc: ", p.carried);
  labelled("IVA Cred. Anno prec. : ", p.previousYearCredit);
  // A quarterly period always uses the balance label; otherwise the sign of R picks between the
  // amount to pay and the credit.
  const char* label = p.quarterPeriod ? "Saldo IVA            : "
                      : f.result >= 0 ? "IVA da versare       : "
                                      : "IVA a credito        : ";
  labelled(label, f.result);
  // This matches settle, which sets interest only under the same condition.
  if (p.quarterPeriod && f.result >= 0) {
    labelled("Interessi trim. 1%   : ", f.interest);
    labelled("IVA+Interessi trim.  : ", f.withInterest());
  }
  text("");
  text("Versamento periodo :");
  text("di Euro :");
  text("Ufficio IVA di:");
  text("effettuato il :                  a mezzo :");
  return out;
}

}  // namespace kob::vat
