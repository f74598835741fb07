// The adapters from Value arguments to invoice registration.
#include "books/invoices/invoice_functions.h"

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
#include "books/invoices/vat_grid.h"
#include "books/journal/document_types.h"
#include "books/journal/edit_rows.h"
#include "books/journal/journal_area.h"
#include "books/masterdata/code_records.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/lang/named_call.h"
#include "vorlan/forms/msgbox.h"

namespace kob::invoices {
namespace {

using journal::textVariable;
using journal::variable;

// A non-text argument gives an empty string, so natureToVatCode receives "".
std::string argText(const Args& a, int i) { return a[i].isText() ? a[i].textCopy() : std::string(); }

// After a save: the purchase order being invoiced linked to the document,
// otherwise the file chosen for attachment.
void linkFiles(Runtime& rt, const journal::DocumentKey& key) {
  const Value type = Value::text(key.type), number = Value::text(key.number);
  // An order being invoiced (ONSO) takes precedence: it is linked with the received file's path,
  // and MPDF is not looked at.
  if (variable(rt, "ONSO").isObject()) {
    // callIfRegistered is false when NSOLINK is not registered. The user is then told the order
    // was not linked, but the save stands.
    if (!callIfRegistered(rt, "NSOLINK", {Value::text("O"), type, number, variable(rt, "CFELXML")}))
      forms::msgStop(rt, "Ordine non collegato al documento: funzione non ancora disponibile.", "ATTENZIONE");
    return;
  }
  const std::string pdf = journal::rtrim(textVariable(rt, "MPDF"));
  // A blank MPDF means no attachment and no message.
  if (!pdf.empty() && !callIfRegistered(rt, "PDFLINK", {Value::text("P"), type, number, Value::text(pdf)}))
    forms::msgStop(rt, "Allegato non collegato al documento: funzione non ancora disponibile.", "ATTENZIONE");
}

Value fnMemAv(Runtime& rt, Args&) {
  const InvoiceHeader h = EditorState::header(rt);
  SaveResult r = InvoiceSave::saveOnScreen(rt, h, EditorState::lines(rt), EditorState::receivedFile(rt));
  // The new counter and head record are written back only after a successful save that produced a
  // head record. A second MEMAV then rewrites that head under the new counter instead of checking
  // it as a new invoice.
  if (r.ok() && r.head) {
    journal::setVariable(rt, "ACCESSNUM", r.counter);
    journal::setVariable(rt, "EDIREC", Value::number(r.head));
    linkFiles(rt, h.key);
  }
  return Value::logical(r.ok());
}

Value fnReadFatt(Runtime& rt, Args&) {
  const std::string type = journal::padRight(textVariable(rt, "MTDOC"), 2);
  const std::string number = journal::padRight(textVariable(rt, "MNDOC"), 6);
  // A found invoice is loaded into the variables and the edit copy by InvoiceRead::load. Otherwise
  // the editor is reset to a new document: not stored, head record 0, empty record list and an
  // emptied, committed edit copy.
  if (InvoiceRead::load(rt, type, number)) return Value::logical(true);
  journal::setVariable(rt, "ESISTE", Value::logical(false));
  journal::setVariable(rt, "EDIREC", Value::number(0));
  journal::setVariable(rt, "MSTRREC", Value::text(""));
  if (dbf::WorkArea* tmov = journal::openArea(rt, "tmov")) {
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
  // An empty date is returned unchanged, without reading the setting.
  if (d.empty()) return Value::date(d);
  std::optional<masterdata::CodeRecord> r = masterdata::findCode(rt, "A", "101");
  // The setting's description is read as a number of days, and a missing record counts as 0. For
  // example, "30" turns 10/01 into 09/02, while a missing record leaves the date unchanged.
  const long days = r ? static_cast<long>(parseNumber(trimmed(r->descr))) : 0;
  return Value::date(d.plusDays(static_cast<int32_t>(days)));
}

}  // namespace

void registerInvoiceFunctions(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("MEMAV", fnMemAv);
  f.add("READFATT", fnReadFatt);
  f.add("NATURATOCODIVA", fnNaturaToCodIva);
  f.add("_CALCSCAD", fnCalcScad);
  registerVatGridFunctions(rt);
  registerDuplicateCheckFunctions(rt);
  registerVatGridColumns(rt);
  registerInvoiceScreens(rt);
  registerRowPreparation(rt);
  registerWarehouseCells(rt);
}

}  // namespace kob::invoices
