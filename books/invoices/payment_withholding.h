// PaymentWithholding: the payments of an invoice keep a copy of its
// withholding row B (made when the payment was saved). When the invoice is
// saved again with its withholding, each payment that refers to it (order
// by reference, key type + number + date + party kind + party code) and has
// a B row referring to the invoice gets the invoice's new withholding
// values in that row: each such payment is a document of the invoice's own
// posting, its B rows rewritten, every other field of theirs kept.
#pragma once

#include "books/common/journal_row.h"
#include "books/invoices/invoice_model.h"
#include "books/journal/journal_gateway.h"
#include "platform/lang/runtime.h"

namespace kob::invoices {

class PaymentWithholding {
 public:
  // `row`: the invoice's B row as written; its withholding values (sub,
  // debit, credit, VAT code and VAT, protocol, description, invoice number)
  // are the ones taken by the payments' copies.
  static void addUpdates(Runtime& rt, const InvoiceHeader& h, const common::JournalRecord& row,
                         journal::Posting& posting);
};

}  // namespace kob::invoices
