// InvoiceRows (WRITEFATT): the journal rows of an invoice from its header
// and VAT grid, in order:
//   "A"  the party with the total (debit for sales, credit for purchases);
//        delivery destination, payment code, description, due date, the
//        supplier's invoice date and number; ALIQUO "*" with a withholding;
//        CODCDR "VSOSP" for a sale with a suspended-VAT code;
//   "J"/"I" one per grid row: the taxable amount (credit for sales, debit
//        for purchases, whatever the sign), VAT code and VAT, the party as
//        description;
//   "R"  automatic account 005 (sales) or 003 (purchases) with the VAT less
//        the non-deductible VAT, when not 0;
//   "R"  automatic account 025 with the VAT of the codes containing "I",
//        when not 0.
// It also tells whether the invoice is under reverse charge (a purchase of a
// year after 2023 with R, E or X as third character of a code: those rows'
// taxable and VAT) or split payment (a sale of a year after 2023 with "Y":
// those rows' VAT).
// Sums are made in cents after rounding every amount to the cent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "books/invoices/invoice_model.h"
#include "platform/lang/runtime.h"

namespace kob::invoices {

struct InvoiceRowSet {
  std::vector<common::JournalRecord> rows;
  int64_t total = 0;          // cents, the head row's amount
  int64_t deductibleVat = 0;  // cents
  bool reverseCharge = false;
  int64_t reverseTaxable = 0, reverseVat = 0;  // cents, of the reverse-charge rows
  std::vector<VatLine> reverseLines;
  bool splitPayment = false;
  int64_t splitVat = 0;  // cents, of the split-payment rows
};

// The supplier's number packed into NUMFAT (14) and NDOCUM (6); and back.
struct SupplierNumber {
  std::string numfat, ndocum;
  static SupplierNumber pack(const std::string& typed);
  static std::string unpack(const std::string& numfat, const std::string& ndocum);
};

// Third character of a VAT code (blank when shorter).
char vatFlagChar(const std::string& vatCode);
// Document years that generate reverse-charge and split-payment documents.
bool generatesLinkedDocuments(const Date& date);

class InvoiceRows {
 public:
  // `vat005`/`vat003`/`vat025`: the automatic accounts to use.
  static InvoiceRowSet build(const InvoiceHeader& h, const std::vector<VatLine>& lines, const std::string& vatAccount,
                             const std::string& nonDeductibleAccount);
};

}  // namespace kob::invoices
