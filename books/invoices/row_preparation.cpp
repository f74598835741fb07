// The rows prepared before the VAT grid.
#include "books/invoices/row_preparation.h"

#include "books/warehouse/warehouse_names.h"
#include "books/einvoice/xml_document.h"
#include "books/invoices/header_fields.h"
#include "books/invoices/invoice_lent.h"
#include "books/invoices/received_invoice.h"
#include "books/journal/document_types.h"
#include "books/journal/edit_rows.h"
#include "books/journal/form_fields.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::invoices {
namespace {

// Rounded half away from zero to 2 decimals, as a number of width 12 with 2 decimals.
Value amountValue(double v) { return Value::number(roundHalfAway(v, 2), 12, 2); }

// The withholding form: the header total from its amounts, or no withholding.
void withholding(Runtime& rt) {
  // A blank withholding kind and "N" both skip the form. Any other kind runs it.
  if (trimmed(rt.service<Variables>().text("DOCRIT")).empty() || rt.service<Variables>().text("DOCRIT") == "N") return;
  std::optional<Value> accepted = callLent(rt, rt.service<InvoiceLent>().withholdingForm);
  // Only a logical true counts as accepted. False or a non-logical result falls through to the
  // cancelled path without a message. No result at all also shows the notice first.
  if (accepted && accepted->isLogical() && accepted->asLogical()) {
    double total = 0;
    // The total is stored both in the variable and in the typed header field, so the screen and
    // MTOTFT agree.
    for (const char* name : {"LORDO", "RIMBFORF", "RIMBDOCUM", "RIMB2", "MIVA", "INPS4"})
      total += rt.service<Variables>().value(name).asNumber();
    rt.service<Variables>().assign("MTOTFT", amountValue(total));
    journal::replaceTyped(rt, "mTotFt", amountValue(total));
    return;
  }
  if (!accepted)
    forms::msgInfo(rt, "Ritenute d'acconto: funzione non ancora disponibile.\nLa fattura si registra senza ritenuta.",
                   "ATTENZIONE");
  // Cancelled or unavailable: the kind becomes "N" in both places and eight amounts are zeroed,
  // including the two withholdings that are not part of the total.
  rt.service<Variables>().assign("DOCRIT", Value::text("N"));
  journal::replaceTyped(rt, "DocRit", Value::text("N"));
  for (const char* name : {"LORDO", "INPS4", "RIMB2", "RIMBFORF", "RIMBDOCUM", "MIVA", "RITACC", "RITINPS"})
    rt.service<Variables>().assign(name, amountValue(0));
}

// The supplier's counterpart account, else automatic account 004.
std::string counterpartOf(Runtime& rt, const std::string& supplier) {
  data::TableVisit ana(rt, "ana");
  if (ana) {
    ana->setOrder(1);
    // The key is "F" plus the supplier code padded to 6. A blank CPARTE falls back to account 004,
    // the same as a missing record or a table that cannot be opened.
    if (ana->seek(Value::text("F" + padRight(supplier, 6)), false, false)) {
      const std::string c = ana->text("CPARTE");
      if (!trimmed(c).empty()) return c;
    }
  }
  return journal::DocumentTypes::autoAccount(rt, "004");
}

bool rowsFromReceivedFile(Runtime& rt, einvoice::XmlDocument& doc, size_t index) {
  std::vector<xml::Node> bodies = ReceivedInvoice::bodies(doc);
  // The body number is 1-based. A value of 0 or one beyond the count passes a null node to
  // problem().
  xml::Node body = index >= 1 && index <= bodies.size() ? bodies[index - 1] : xml::Node();
  const std::string problem = ReceivedInvoice::problem(doc, body);
  // Any problem stops here, before tmov is touched.
  if (!problem.empty()) {
    forms::msgStop(rt, problem, "ERRORE");
    return false;
  }
  // INPS4, RIMB2 and MALIQ are read after withholding() has run in prepare(), so a cancelled
  // withholding passes zeros here.
  Contributions extra{rt.service<Variables>().value("INPS4").asNumber(), rt.service<Variables>().value("RIMB2").asNumber(),
                      rt.service<Variables>().value("MALIQ").asNumber()};
  std::vector<VatLine> lines =
      ReceivedInvoice::lines(rt, doc, body, counterpartOf(rt, rt.service<Variables>().text("MCODICE")), extra);
  dbf::WorkArea* tmov = data::openArea(rt, "tmov");
  if (!tmov) return false;
  // Emptying tmov replaces any rows typed earlier with those of the file. Every row is placed on
  // side "D".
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
  return true;
}

// The warehouse invoice grid over the stored warehouse rows: false when it
// was abandoned; nothing while the warehouse editor is not available, and
// the VAT grid takes the rows.
std::optional<bool> warehouseGrid(Runtime& rt) {
  // The warehouse header is captured whichever branch follows.
  HeaderFields::captureWarehouse(rt);
  const FunctionRegistry& f = rt.functions();
  // All three functions must be registered. In that case the grid's answer, false when it is not
  // logical, is always returned as a value.
  if (f.contains(warehouse::names::kReadFattMag) && f.contains(warehouse::names::kPrepDocM) && f.contains(forms::names::kTabEntry)) {
    rt.service<Variables>().assign("MSTRREC", Value::text(""));
    callIfRegistered(rt, warehouse::names::kReadFattMag, {});
    return callLogicalIfRegistered(rt, forms::names::kTabEntry, {Value::text("rigmmag"), Value::text("PrepDocM")}, false);
  }
  forms::msgInfo(rt,
                 "Righe di magazzino: funzione non ancora disponibile.\n"
                 "Le righe della fattura si inseriscono nella griglia IVA.",
                 "ATTENZIONE");
  // DOCMAG becomes "N" and no value is returned, so prepare() goes on to build the rows from the
  // file.
  rt.service<Variables>().assign("DOCMAG", Value::text("N"));
  return std::nullopt;
}

Value fnPrepRigAv(Runtime& rt, Args& a) {
  // With no argument body 1 is taken; the number is truncated to size_t.
  return Value::logical(RowPreparation::prepare(rt, a.has(0) ? static_cast<size_t>(a[0].asNumber()) : 1));
}

// PREPRIGMAG only captures the warehouse header and always answers true.
Value fnPrepRigMag(Runtime& rt, Args&) {
  HeaderFields::captureWarehouse(rt);
  return Value::logical(true);
}

}  // namespace

// Withholding runs first because its amounts feed the contributions of the rows. A simplified file
// clears DOCMAG before it is tested, so the warehouse grid never runs for it. When the warehouse
// grid answers, its answer is returned and the file's rows are not built. Without an OFEL document
// the rows stay as they are.
bool RowPreparation::prepare(Runtime& rt, size_t body) {
  withholding(rt);
  einvoice::XmlDocument* doc = einvoice::XmlDocument::of(rt.service<Variables>().value("OFEL"));
  if (doc && ReceivedInvoice::simplified(*doc)) rt.service<Variables>().assign("DOCMAG", Value::text("N"));
  if (rt.service<Variables>().text("DOCMAG") == "S")
    if (std::optional<bool> kept = warehouseGrid(rt)) return *kept;
  if (!doc) return true;
  return rowsFromReceivedFile(rt, *doc, body);
}

void registerRowPreparation(Runtime& rt) {
  rt.functions().add("PREPRIGAV", fnPrepRigAv);
  rt.functions().add("PREPRIGMAG", fnPrepRigMag);
}

}  // namespace kob::invoices
