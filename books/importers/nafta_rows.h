// The journal rows of the client dump's documents, once their parties are
// known. A purchase books the supplier in AVERE and cost and VAT in DARE;
// its VAT is a sixth of the total rounded once (the total holds 20 % VAT)
// and the taxable is the rest, so the document always balances. Rows are
// left without a number: the writer numbers them with the next number of
// their type for their date.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "books/common/journal_row.h"
#include "books/importers/nafta_records.h"

namespace kob::importers {

// The automatic accounts the rows book on.
struct NaftaAccounts {
  std::string revenue;      // "006" sales revenue
  std::string purchases;    // "004" purchases
  std::string purchaseVat;  // "003"
  std::string salesVat;     // "005"
};

// A VAT code of the code table and its rate.
struct VatRateCode {
  std::string code;  // " 22"
  double rate = 0;
};

// The purchase's VAT: the total / 6 rounded to the cent by the one rule.
Cents purchaseVat(Cents total);
// The code whose rate lies nearest VAT / taxable x 100, among the codes
// with a rate above 0 (the first of two as near); without any, the rate
// rounded to a whole number, right-aligned in 3. Nothing when the taxable
// is 0.
std::optional<std::string> nearestVatCode(const std::vector<VatRateCode>& codes, Cents taxable, Cents vat);

// The purchase's registration date: ten days after the invoice.
Date purchaseRegistration(const NaftaPurchase& p);

std::vector<common::JournalRecord> purchaseRows(const NaftaPurchase& p, const std::string& supplier,
                                                const NaftaAccounts& a);
std::vector<common::JournalRecord> saleRows(const NaftaSale& s, const std::string& customer, const std::string& vatCode,
                                            const NaftaAccounts& a);
std::vector<common::JournalRecord> instanceRows(const NaftaInstance& i, const std::string& customer,
                                                const NaftaAccounts& a);

}  // namespace kob::importers
