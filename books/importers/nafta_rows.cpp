// The journal rows of the client dump's documents.
#include "books/importers/nafta_rows.h"

#include <cmath>
#include <optional>

#include "platform/core/number.h"

namespace kob::importers {
namespace {

using common::JournalRecord;
using common::PartyKind;
using common::RowLetter;

// Type texts are right-padded to two characters and VAT codes are right-aligned in three, the same
// form as " 22" in the code table.
constexpr const char* kPurchaseType = "A ";
constexpr const char* kSalesType = "V ";
constexpr const char* kPurchaseVatCode = " 20";
constexpr const char* kNoVatCode = " 70";

// Fills only the fields that every row of a document shares; amounts, number, VAT code and
// description stay at their defaults for the caller to set.
JournalRecord row(Date date, const char* type, char cls, RowLetter letter, PartyKind kind, const std::string& code) {
  JournalRecord r;
  r.date = date;
  r.type = type;
  r.cls = cls;
  r.letter = letter;
  r.kind = kind;
  r.code = code;
  return r;
}

}  // namespace

// Example: a total of 100.00 gives 16.666..., which Cents::of makes 16.67, so the cost row takes
// 83.33 and cost plus VAT is exactly 100.00.
Cents purchaseVat(Cents total) { return Cents::of(total.amount() / 6.0); }

std::optional<std::string> nearestVatCode(const std::vector<VatRateCode>& codes, Cents taxable, Cents vat) {
  // Without a taxable the percentage would divide by zero, so no code is chosen.
  if (taxable.count() == 0) return std::nullopt;
  // Worked on cents: a taxable of 100.00 and VAT of 22.00 give 2200 * 100 / 10000 = 22.
  const double percent = static_cast<double>(vat.count()) * 100.0 / static_cast<double>(taxable.count());
  const VatRateCode* best = nullptr;
  for (const VatRateCode& c : codes) {
    // Codes with a rate of 0 or below can never be chosen.
    if (c.rate <= 0) continue;
    // Strict less-than keeps the earlier code on a tie: with rates 21 and 23 and a computed 22,
    // the first of the two listed wins.
    if (!best || std::fabs(c.rate - percent) < std::fabs(best->rate - percent)) best = &c;
  }
  if (best) return best->code;
  // With no code of positive rate, a computed 21.6 is rounded to 22 and written as " 22".
  return formatFixed(roundHalfAway(percent, 0), 3, 0);
}

Date purchaseRegistration(const NaftaPurchase& p) { return p.date.plusDays(10); }

std::vector<JournalRecord> purchaseRows(const NaftaPurchase& p, const std::string& supplier, const NaftaAccounts& a) {
  // Every row of the purchase is dated on the registration date; the invoice's own date survives
  // only as the head's reference date.
  const Date date = purchaseRegistration(p);
  const Cents vat = purchaseVat(p.total);
  JournalRecord head = row(date, kPurchaseType, 'A', RowLetter::Head, PartyKind::Supplier, supplier);
  // The supplier is credited with the whole total, which the cost and VAT rows debit between them.
  head.credit = p.total;
  head.refNumber = p.number;
  head.refDate = p.date;
  JournalRecord cost = row(date, kPurchaseType, 'A', RowLetter::PurchaseVat, PartyKind::Account, a.purchases);
  cost.vatCode = kPurchaseVatCode;
  // The taxable is the remainder rather than a second division, so the one rounding falls on the
  // VAT alone and the rows balance.
  cost.debit = p.total - vat;
  cost.vat = vat;
  cost.descr = "F" + supplier;
  JournalRecord tax = row(date, kPurchaseType, 'A', RowLetter::Row, PartyKind::Account, a.purchaseVat);
  tax.debit = vat;
  return {head, cost, tax};
}

std::vector<JournalRecord> saleRows(const NaftaSale& s, const std::string& customer, const std::string& vatCode,
                                    const NaftaAccounts& a) {
  // The customer is debited with the total and revenue is credited with the taxable; the three
  // amounts are taken from the dump as they are, nothing here recomputes them.
  JournalRecord head = row(s.date, kSalesType, 'V', RowLetter::Head, PartyKind::Customer, customer);
  head.number = s.number;
  head.debit = s.total;
  JournalRecord revenue = row(s.date, kSalesType, 'V', RowLetter::SalesVat, PartyKind::Account, a.revenue);
  revenue.number = s.number;
  // A sale with VAT 0.00 gets no VAT code on its revenue row and no VAT row, leaving two rows.
  if (s.vat.count() != 0) revenue.vatCode = vatCode;
  revenue.credit = s.taxable;
  revenue.vat = s.vat;
  revenue.descr = "C" + customer;
  std::vector<JournalRecord> rows{head, revenue};
  if (s.vat.count() != 0) {
    JournalRecord tax = row(s.date, kSalesType, 'V', RowLetter::Row, PartyKind::Account, a.salesVat);
    tax.number = s.number;
    tax.credit = s.vat;
    rows.push_back(tax);
  }
  return rows;
}

std::vector<JournalRecord> instanceRows(const NaftaInstance& i, const std::string& customer, const NaftaAccounts& a) {
  JournalRecord head = row(i.date, kSalesType, 'V', RowLetter::Head, PartyKind::Customer, customer);
  head.number = i.number;
  head.debit = i.amount;
  JournalRecord revenue = row(i.date, kSalesType, 'V', RowLetter::SalesVat, PartyKind::Account, a.revenue);
  revenue.number = i.number;
  // A document of this kind carries no VAT, so its single revenue row credits the whole amount
  // under the fixed code " 70" and no VAT row follows.
  revenue.vatCode = kNoVatCode;
  revenue.credit = i.amount;
  revenue.descr = "C" + customer;
  return {head, revenue};
}

}  // namespace kob::importers
