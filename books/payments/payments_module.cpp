// The adapters from Value arguments to the payments module's functions.
#include "books/payments/payments_module.h"

#include "books/invoices/invoice_lent.h"
#include "books/journal/document_types.h"
#include "books/journal/journal_lent.h"
#include "books/payments/automatic_payment.h"
#include "books/payments/open_items.h"
#include "books/payments/payments_names.h"
#include "books/payments/settle_lookup.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::payments {
namespace {

// A missing or non-text argument counts as an empty text, so every adapter below gets a string
// whatever the caller passed.
std::string textOf(const Value& v) { return v.isText() ? v.textCopy() : std::string(); }

Value fnGetPagAut(Runtime& rt, Args& a) {
  // The item key is parsed from the text argument, and the amount paid comes back as a number 12
  // wide with 2 decimals.
  return Value::number(OpenItems::paid(rt, books::OpenItemKey::parse(textOf(a[0]))), 12, 2);
}
Value fnPagato(Runtime& rt, Args&) {
  dbf::WorkArea* mov = data::openArea(rt, "mov");
  // With the journal closed or at end of file there is no current row, so the amount paid is 0.
  if (!mov || mov->eof()) return Value::number(0, 12, 2);
  return Value::number(OpenItems::paidOfRow(rt, *mov), 12, 2);
}
Value fnSaldoCliFor(Runtime& rt, Args& a) {
  // Padding to 7 makes the first character the kind and the next six the code, so a short text is
  // safe: "C123" gives kind "C" and code "123   ".
  const std::string party = padRight(textOf(a[0]), 7);
  Date upTo = a[1].isDate() ? a[1].asDate() : Date();
  // A non-date or empty second argument means the year end given by the document types.
  if (upTo.empty()) upTo = journal::DocumentTypes::yearEnd(rt);
  return Value::number(OpenItems::balance(rt, party.substr(0, 1), party.substr(1, 6), upTo), 14, 2);
}
Value fnLkpFatt(Runtime& rt, Args& a) { return Value::logical(SettleLookup::settle(rt, textOf(a[0]))); }
Value fnDispPagAut(Runtime& rt, Args&) { return Value::logical(SettleLookup::payments(rt)); }
Value fnPrepPagAut(Runtime& rt, Args&) { return Value::logical(AutomaticPayment::prepare(rt)); }

}  // namespace

void registerPayments(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kGetPagAut, fnGetPagAut);
  f.add("PAGATO", fnPagato);
  f.add("SALDOCLIFOR", fnSaldoCliFor);
  f.add("LKPFATT", fnLkpFatt);
  f.add("DISPPAGAUT", fnDispPagAut);
  f.add(names::kPrepPagAut, fnPrepPagAut);
  // Besides the registry, the journal and invoice modules reach these two functions through their
  // services, under the same names.
  rt.service<journal::JournalLent>().automaticPayment = {names::kPrepPagAut, fnPrepPagAut};
  rt.service<invoices::InvoiceLent>().paidAmount = {names::kGetPagAut, fnGetPagAut};
}

}  // namespace kob::payments
