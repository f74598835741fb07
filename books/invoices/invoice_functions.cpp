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
#include "books/invoices/vat_grid.h"
#include "books/journal/document_types.h"
#include "books/journal/edit_rows.h"
#include "books/journal/journal_area.h"
#include "books/masterdata/code_records.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "vorlan/forms/msgbox.h"

namespace kob::invoices {
namespace {

using journal::textVariable;
using journal::variable;

std::string argText(const Args& a, int i) { return a[i].isText() ? a[i].textCopy() : std::string(); }

Value fnMemAv(Runtime& rt, Args&) {
  SaveResult r = InvoiceSave::save(rt, EditorState::header(rt), EditorState::lines(rt), EditorState::receivedFile(rt));
  if (r.written && r.head) {
    journal::setVariable(rt, "ACCESSNUM", r.counter);
    journal::setVariable(rt, "EDIREC", Value::number(r.head));
  }
  return Value::logical(r.written);
}

Value fnReadFatt(Runtime& rt, Args&) {
  const std::string type = journal::padRight(textVariable(rt, "MTDOC"), 2);
  const std::string number = journal::padRight(textVariable(rt, "MNDOC"), 6);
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

// The supplier's counterpart account, else automatic account 004.
std::string counterpartOf(Runtime& rt, const std::string& supplier) {
  journal::AreaVisit ana(rt, "ana");
  if (ana) {
    ana->setOrder(1);
    if (ana->seek(Value::text("F" + journal::padRight(supplier, 6)), false, false)) {
      const std::string c = journal::textField(*ana, "CPARTE");
      if (!trimmed(c).empty()) return c;
    }
  }
  return journal::DocumentTypes::autoAccount(rt, "004");
}

// PREPRIGAV(nBody) with a received e-invoice in OFEL: the rows of body nBody
// (1 when not given) into the edit copy. Without OFEL the rows in the edit
// copy stay as they are.
Value fnPrepRigAv(Runtime& rt, Args& a) {
  einvoice::XmlDocument* doc = einvoice::XmlDocument::of(variable(rt, "OFEL"));
  if (!doc) return Value::logical(true);
  std::vector<pugi::xml_node> bodies = ReceivedInvoice::bodies(*doc);
  const size_t index = a.has(0) ? static_cast<size_t>(a[0].asNumber()) : 1;
  pugi::xml_node body = index >= 1 && index <= bodies.size() ? bodies[index - 1] : pugi::xml_node();
  const std::string problem = ReceivedInvoice::problem(*doc, body);
  if (!problem.empty()) {
    forms::msgStop(rt, problem, "ERRORE");
    return Value::logical(false);
  }
  const std::string supplier = textVariable(rt, "MCODICE");
  Contributions extra{variable(rt, "INPS4").asNumber(), variable(rt, "RIMB2").asNumber(),
                      variable(rt, "MALIQ").asNumber()};
  std::vector<VatLine> lines = ReceivedInvoice::lines(rt, *doc, body, counterpartOf(rt, supplier), extra);
  dbf::WorkArea* tmov = journal::openArea(rt, "tmov");
  if (!tmov) return Value::logical(false);
  tmov->zap();
  for (const VatLine& l : lines) {
    journal::EditRow e;
    e.kind = l.kind;
    e.code = l.code;
    e.side = "D";
    e.amount = l.taxable;
    e.vatCode = l.vatCode;
    e.vat = l.vat;
    journal::appendEditRow(*tmov, e);
  }
  tmov->commit();
  return Value::logical(true);
}

// _CALCSCAD(date): the date + the days of company setting "A101".
Value fnCalcScad(Runtime& rt, Args& a) {
  Date d = a[0].asDate();
  if (d.empty()) return Value::date(d);
  std::optional<masterdata::CodeRecord> r = masterdata::findCode(rt, "A", "101");
  const long days = r ? static_cast<long>(parseNumber(trimmed(r->descr))) : 0;
  return Value::date(d.plusDays(static_cast<int32_t>(days)));
}

}  // namespace

void registerInvoiceFunctions(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("MEMAV", fnMemAv);
  f.add("READFATT", fnReadFatt);
  f.add("NATURATOCODIVA", fnNaturaToCodIva);
  f.add("PREPRIGAV", fnPrepRigAv);
  f.add("_CALCSCAD", fnCalcScad);
  registerVatGridFunctions(rt);
  registerDuplicateCheckFunctions(rt);
  registerVatGridColumns(rt);
  registerInvoiceScreens(rt);
}

}  // namespace kob::invoices
