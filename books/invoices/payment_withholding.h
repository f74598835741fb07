// PaymentWithholding: the payments of an invoice keep a copy of its
// withholding row B (made when the payment was saved). When the invoice is
// saved again with its withholding, each payment that refers to it (order
// by reference, key type + number + date + party kind + party code) and has
// a B row referring to the invoice gets the invoice's new withholding
// values in that row, in the invoice's own write.
#pragma once

#include "books/invoices/invoice_model.h"
#include "platform/lang/runtime.h"
#include "vorlan/data/document.h"

namespace kob::invoices {

class PaymentWithholding {
 public:
  // `row`: the invoice's B row as written; its withholding fields are the
  // ones replaced in the payments' copies.
  static void addUpdates(Runtime& rt, const InvoiceHeader& h, const data::FieldValues& row, data::Document& doc);
};

}  // namespace kob::invoices
