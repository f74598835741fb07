// The adapters from Value arguments to invoice registration.
#include "books/invoices/invoices_module.h"
#include "books/invoices/invoices_names.h"

#include "books/einvoice/xml_document.h"
#include "books/invoices/duplicate_check.h"
#include "books/invoices/editor_state.h"
#include "books/invoices/invoice_read.h"
#include "books/invoices/invoice_screens.h"
#include "books/invoices/vat_grid_columns.h"
#include "books/invoices/invoice_save.h"
#include "books/invoices/received_invoice.h"
#include "books/invoices/row_preparation.h"
#include "books/invoices/warehouse_cells.h"
#include "books/journal/document_types.h"
#include "books/journal/edit_rows.h"
#include "books/masterdata/code_records.h"
#include "books/exchange/exchange_names.h"
#include "books/masterdata/masterdata_names.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::invoices {
namespace {

// Yields the i-th argument's text, or an empty string when that argument is not text, so a number
// or date passed by the form reaches the called code as "".
std::string argText(const Args& a, int i) { return a[i].isText() ? a[i].textCopy() : std::string(); }

// After a save: the purchase order being invoiced linked to the document,
// otherwise the file chosen for attachment.
void linkFiles(Runtime& rt, const journal::DocumentKey& key) {
  const Value type = Value::text(key.type), number = Value::text(key.number);
  if (rt.service<Variables>().value("ONSO").isObject()) {
    if (!callIfRegistered(rt, exchange::names::kNsoLink, {Value::text("O"), type, number, rt.service<Variables>().value("CFELXML")}))
      forms::msgStop(rt, "Ordine non collegato al documento: funzione non ancora disponibile.", "ATTENZIONE");
    return;
  }
  // MPDF is trimmed on the right, so a field of blanks means no attachment and no call is made.
  const std::string pdf = std::string(trimRight(rt.service<Variables>().text("MPDF")));
  if (!pdf.empty() &&
      !callIfRegistered(rt, masterdata::names::kPdfLink, {Value::text("P"), type, number, Value::text(pdf)}))
    forms::msgStop(rt, "Allegato non collegato al documento: funzione non ancora disponibile.", "ATTENZIONE");
}

// Saves the header and the rows held by the editor state, together with the received file.
// ACCESSNUM, EDIREC and the file links are set only when the save is ok and reports a nonzero head
// record. The logical result follows ok() alone, so an ok save with head 0 returns true without
// linking anything.
Value fnMemAv(Runtime& rt, Args&) {
  const InvoiceHeader h = EditorState::header(rt);
  SaveResult r = InvoiceSave::saveOnScreen(rt, h, EditorState::lines(rt), EditorState::receivedFile(rt));
  if (r.ok() && r.head) {
    rt.service<Variables>().assign("ACCESSNUM", r.counter);
    rt.service<Variables>().assign("EDIREC", Value::number(r.head));
    linkFiles(rt, h.key);
  }
  return Value::logical(r.ok());
}

Value fnReadFatt(Runtime& rt, Args&) {
  // Type and number are padded to 2 and 6 characters, the fixed widths of the journal's document
  // key.
  const std::string type = padRight(rt.service<Variables>().text("MTDOC"), 2);
  const std::string number = padRight(rt.service<Variables>().text("MNDOC"), 6);
  if (InvoiceRead::load(rt, type, number)) return Value::logical(true);
  // A failed load puts the editor in its new-invoice state: ESISTE false, no head record, empty
  // MSTRREC, and an emptied tmov. The result is false in every such case.
  rt.service<Variables>().assign("ESISTE", Value::logical(false));
  rt.service<Variables>().assign("EDIREC", Value::number(0));
  rt.service<Variables>().assign("MSTRREC", Value::text(""));
  // When tmov cannot be opened, it keeps its rows, but the other variables are still reset.
  if (dbf::WorkArea* tmov = data::openArea(rt, "tmov")) {
    tmov->zap();
    tmov->commit();
  }
  return Value::logical(false);
}

Value fnNaturaToCodIva(Runtime& rt, Args& a) {
  return Value::text(ReceivedInvoice::natureToVatCode(rt, argText(a, 0)));
}

// _CALCSCAD(date): the date + the days of company setting "A101".
Value fnCalcScad(Runtime& rt, Args& a) {
  Date d = a[0].asDate();
  // An empty date comes back unchanged, without reading the setting.
  if (d.empty()) return Value::date(d);
  std::optional<masterdata::CodeRecord> r = masterdata::findCode(rt, "A", "101");
  // The days come from the description of code record A/101. A missing record gives 0, so the date
  // returns unchanged. A description of " 30 " gives the date plus 30 days.
  const long days = r ? static_cast<long>(parseNumber(trimmed(r->descr))) : 0;
  return Value::date(d.plusDays(static_cast<int32_t>(days)));
}

}  // namespace

// Adds the four local functions by name, then lets each related unit register its own functions on
// the same runtime.
void registerInvoices(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("MEMAV", fnMemAv);
  f.add("READFATT", fnReadFatt);
  f.add(names::kNaturaToCodIva, fnNaturaToCodIva);
  f.add("_CALCSCAD", fnCalcScad);
  registerDuplicateCheckFunctions(rt);
  registerVatGridColumns(rt);
  registerInvoiceScreens(rt);
  registerRowPreparation(rt);
  registerWarehouseCells(rt);
}

}  // namespace kob::invoices
