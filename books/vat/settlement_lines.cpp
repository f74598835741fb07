// The lines of the settlement print.
#include "books/vat/settlement_lines.h"

namespace kob::vat {
namespace {

std::string fit(std::string s, size_t n) {
  s.resize(n, ' ');
  return s;
}

}  // namespace

std::vector<std::string> settlementLines(const SettlementPrint& p) {
  std::vector<std::string> out;
  const SettlementFigures& f = p.figures;
  auto blankZero = [&](int64_t c) { return c == 0 ? std::string(14, ' ') : p.money(c); };
  auto columns = [&](int64_t a, int64_t b, const std::string& mid, int64_t c, int64_t d) {
    return blankZero(a) + " " + blankZero(b) + " " + fit(mid, 20) + " " + blankZero(c) + " " + blankZero(d);
  };
  bool subtotal = false;
  for (const VatEntry& e : p.acc->entries()) {
    if (!subtotal && !e.key.empty() && std::string("ISXY").find(e.key[0]) != std::string::npos) {
      out.push_back(columns(f.purchaseTaxable, f.purchaseTax, "", f.salesTaxable, f.salesTax));
      subtotal = true;
    }
    const bool nonDeductible = e.key.find('I') != std::string::npos;
    const int64_t pt = nonDeductible ? e.taxable(kNonDeductible) : e.taxable(kPurchase);
    const int64_t px = nonDeductible ? e.tax(kNonDeductible) : e.tax(kPurchase);
    out.push_back(columns(pt, px, e.key.empty() ? "" : p.describe(e.key),
                          e.taxable(kSales) + e.taxable(kNotDue) + e.taxable(kSuspended),
                          e.tax(kSales) + e.tax(kNotDue) + e.tax(kSuspended)));
  }
  const int64_t otherTaxable = f.notDueTaxable + f.suspendedTaxable, otherTax = f.notDueTax + f.suspendedTax;
  if (f.nonDeductibleTaxable != 0 || otherTaxable != 0) {
    out.push_back(std::string(80, '\x97'));
    out.push_back(columns(f.nonDeductibleTaxable, f.nonDeductibleTaxable != 0 ? f.nonDeductibleTax : 0, "",
                          otherTaxable, otherTaxable != 0 ? otherTax : 0));
  }
  out.push_back(std::string(80, '-'));
  out.push_back(columns(f.purchaseTaxable + f.nonDeductibleTaxable, f.purchaseTax + f.nonDeductibleTax, "",
                        f.salesTaxable + otherTaxable, f.salesTax + otherTax));
  out.push_back("Tot. Acquisti :" + p.money(f.purchaseTaxable + f.purchaseTax + f.nonDeductibleTaxable + f.nonDeductibleTax) +
                "     Tot. Vendite :" + p.money(f.salesTaxable + f.salesTax + otherTaxable + otherTax));
  out.push_back("");
  out.push_back("Totale IVA Vendite   : " + p.money(f.salesTax));
  out.push_back("Totale IVA Acquisti  : " + p.money(f.purchaseTax));
  out.push_back("IVA Prec. Cre/Deb/Acc: " + p.money(p.carried));
  out.push_back("IVA Cred. Anno prec. : " + p.money(p.previousYearCredit));
  const char* label = p.quarterPeriod ? "Saldo IVA            : "
                      : f.result >= 0 ? "IVA da versare       : "
                                      : "IVA a credito        : ";
  out.push_back(label + p.money(f.result));
  if (p.quarterPeriod && f.result >= 0) {
    out.push_back("Interessi trim. 1%   : " + p.money(f.interest));
    out.push_back("IVA+Interessi trim.  : " + p.money(f.withInterest()));
  }
  out.push_back("");
  out.push_back("Versamento periodo :");
  out.push_back("di Euro :");
  out.push_back("Ufficio IVA di:");
  out.push_back("effettuato il :                  a mezzo :");
  return out;
}

}  // namespace kob::vat
