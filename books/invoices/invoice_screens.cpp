// The invoice editor: header forms, their checks and the VAT grid's steps.
#include "books/invoices/invoice_screens.h"

#include "books/common/customer_payment.h"
#include "books/common/names_to_come.h"
#include "books/fatturapa/fatturapa_names.h"
#include "books/invoices/header_fields.h"
#include "books/invoices/header_reedit.h"
#include "books/invoices/invoice_lent.h"
#include "books/invoices/invoice_read.h"
#include "books/invoices/invoices_names.h"
#include "books/invoices/withholding_load.h"
#include "books/warehouse/editor_print.h"
#include "books/warehouse/warehouse_names.h"
#include "books/journal/balance.h"
#include "books/journal/document_types.h"
#include "books/journal/edit_rows.h"
#include "books/journal/form_fields.h"
#include "books/journal/journal_lent.h"
#include "books/journal/journal_names.h"
#include "books/journal/month_freeze.h"
#include "books/masterdata/code_records.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/core/text.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/area_stack.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::invoices {
namespace {

Value yes(bool b) { return Value::logical(b); }

// An empty payment code of a sale takes the customer's, or "001".
void proposePaymentCode(Runtime& rt, const std::string& customer) {
  Value typed = journal::typedValue(rt, "mCodPag");
  if (!typed.isText() || !trimmed(typed.textCopy()).empty()) return;
  journal::replaceTyped(rt, "mCodPag", Value::text(common::customerPaymentCode(rt, customer)));
}

// After the customer is accepted: its payment code proposed when empty.
Value fnProposePaymentCode(Runtime& rt, Args&) {
  Value typed = journal::typedValue(rt, "mCodice");
  proposePaymentCode(rt, trimmed(typed.isText() ? typed.textCopy() : std::string()));
  return yes(true);
}

// The withholding kinds besides "N": purchases all; sales S, I, D, and E when
// company setting "A103" is "TC07".
std::string withholdingKinds(Runtime& rt) {
  if (rt.service<Variables>().text("MCLASDOC") != "V") return "SIDEL";
  std::optional<masterdata::CodeRecord> a103 = masterdata::findCode(rt, "A", "103");
  return a103 && a103->descr.substr(0, 4) == "TC07" ? "SIDE" : "SID";
}

// The withholding kind: "N" always; the others need the withholding form.
Value fnCtrlDocRit(Runtime& rt, Args&) {
  Value typed = journal::typedValue(rt, "DocRit");
  const std::string kind = trimmed(typed.isText() ? typed.textCopy() : std::string());
  if (kind.empty() || kind == "N") {
    journal::replaceTyped(rt, "DocRit", Value::text("N"));
    return yes(true);
  }
  const std::string allowed = withholdingKinds(rt);
  if (kind.size() != 1 || allowed.find(kind) == std::string::npos) {
    std::string list = "N";
    for (char c : allowed) list += std::string(", ") + c;
    forms::msgStop(rt, "Tipo ritenuta: " + list + ".", "ERRORE");
    return yes(false);
  }
  if (!rt.service<InvoiceLent>().withholdingForm) {
    forms::msgStop(rt, "Ritenute d'acconto: funzione non ancora disponibile.\nLa fattura si registra senza ritenuta.",
                   "ATTENZIONE");
    journal::replaceTyped(rt, "DocRit", Value::text("N"));
  }
  return yes(true);
}

// The first due date of payment code `code` from the document date, when
// the due-date schedule is available; without it the user is told so,
// once per invoice.
void proposeDueDate(Runtime& rt, const std::string& code) {
  Value due = journal::typedValue(rt, "mDScade");
  if (!due.isDate() || !due.asDate().empty()) return;
  std::optional<Value> dates =
      callIfRegistered(rt, warehouse::names::kGetScadPag, {Value::text(code), rt.service<Variables>().value("MDATA")});
  if (!dates) {
    if (rt.service<Variables>().logical("LSCADDETTA")) return;
    rt.service<Variables>().assign("LSCADDETTA", yes(true));
    forms::msgInfo(rt, "Calcolo delle scadenze di pagamento: funzione non ancora disponibile.\nLa scadenza non viene proposta.",
                   "ATTENZIONE");
    return;
  }
  if (!dates->isArray() || dates->asArray()->items.empty()) return;
  const Value first = dates->asArray()->items.front();
  if (first.isDate()) journal::replaceTyped(rt, "mDScade", first);
}

Value fnCtrlCodPag(Runtime& rt, Args&) {
  Value typed = journal::typedValue(rt, "mCodPag");
  const std::string code = trimmed(typed.isText() ? typed.textCopy() : std::string());
  if (code.empty()) {
    if (!rt.service<Variables>().logical("MAGA")) return yes(true);
    forms::msgStop(rt, "Codice di pagamento obbligatorio.", "ERRORE");
    return yes(false);
  }
  if (!masterdata::findCode(rt, "P", padRight(code, 3))) {
    forms::msgStop(rt, "Codice di pagamento " + code + " inesistente.", "ERRORE");
    return yes(false);
  }
  proposeDueDate(rt, padRight(code, 3));
  return yes(true);
}

// The supplier's invoice date: required, not after the document date; an
// empty due date then follows from it (_CALCSCAD), or from the document
// date when the one from the invoice date is already past.
Value fnCtrlDDocum(Runtime& rt, Args&) {
  const Value typed = journal::typedValue(rt, "mDDocum");
  const Date date = typed.isDate() ? typed.asDate() : Date();
  if (date.empty() || date > rt.service<Variables>().value("MDATA").asDate()) {
    forms::msgStop(rt, "La data della fattura del fornitore \xE8 obbligatoria\ne non pu\xF2 seguire la data del documento.",
                   "ERRORE");
    return yes(false);
  }
  const Value due = journal::typedValue(rt, "mDScade");
  if (due.isDate() && due.asDate().empty())
    if (std::optional<Value> d = callIfRegistered(rt, "_CALCSCAD", {Value::date(date)}); d && d->isDate()) {
      // A due date already past at registration (an invoice of long ago)
      // is proposed from the registration date instead.
      const Date registration = rt.service<Variables>().value("MDATA").asDate();
      std::optional<Value> fromRegistration;
      if (!registration.empty() && d->asDate() < registration)
        fromRegistration = callIfRegistered(rt, "_CALCSCAD", {Value::date(registration)});
      journal::replaceTyped(rt, "mDScade", fromRegistration && fromRegistration->isDate() ? *fromRegistration : *d);
    }
  return yes(true);
}

// The first due date: empty, or not before the document date (sales) or the
// supplier's invoice date (purchases).
Value fnCtrlDScade(Runtime& rt, Args&) {
  const Value due = journal::typedValue(rt, "mDScade");
  if (!due.isDate() || due.asDate().empty()) return yes(true);
  const Value from = rt.service<Variables>().text("MCLASDOC") == "V" ? rt.service<Variables>().value("MDATA") : journal::typedValue(rt, "mDDocum");
  if (!from.isDate() || due.asDate() >= from.asDate()) return yes(true);
  forms::msgStop(rt, rt.service<Variables>().text("MCLASDOC") == "V"
                         ? "La scadenza non pu\xF2 precedere la data del documento."
                         : "La scadenza non pu\xF2 precedere la data della fattura del fornitore.",
                 "ERRORE");
  return yes(false);
}

// The warehouse flag of the header: blanked and skipped without warehouse.
Value fnWhenDocMag(Runtime& rt, Args&) {
  if (rt.service<Variables>().logical("MAGA")) return yes(true);
  journal::replaceTyped(rt, "DocMag", Value::text(" "));
  return yes(false);
}

Value fnCtrlDocMag(Runtime& rt, Args&) {
  if (!rt.service<Variables>().logical("MAGA")) return yes(true);
  Value typed = journal::typedValue(rt, "DocMag");
  const std::string flagText = typed.isText() ? typed.textCopy() : std::string();
  if (flagText == "S" || flagText == "N") return yes(true);
  forms::msgStop(rt, "Magazzino: S o N.", "ERRORE");
  return yes(false);
}

// "Pagato  :" of the header: what was already paid on a stored invoice.
Value fnPaid(Runtime& rt, Args&) {
  if (!rt.service<Variables>().logical("ESISTE")) return Value::number(0, 12, 2);
  const std::string sale = rt.service<Variables>().text("MCLASDOC") == "V" ? "C" : "F";
  const std::string key = padRight(rt.service<Variables>().text("MTDOC"), 2) +
                          padRight(rt.service<Variables>().text("MNDOC"), 6) +
                          rt.service<Variables>().value("MDATA").asDate().dtos() + sale +
                          padRight(rt.service<Variables>().text("MCODICE"), 6);
  std::optional<Value> paid = callLent(rt, rt.service<InvoiceLent>().paidAmount, {Value::text(key)});
  return Value::number(paid ? paid->asNumber() : 0, 12, 2);
}

// F9 of the grid: the e-invoice is built for sales and for purchases whose
// type names a self-invoice kind.
Value fnEinvoiceKey(Runtime& rt, Args&) {
  if (rt.service<Variables>().text("MCLASDOC") != "V") {
    std::optional<masterdata::CodeRecord> type =
        masterdata::findCode(rt, "C", padRight(rt.service<Variables>().text("MTDOC"), 2) + " ");
    const char kind = type && type->filler.size() > 12 ? type->filler[12] : ' ';
    if (kind == ' ' || kind == 'N') {
      forms::msgInfo(rt, "Per questo tipo di documento non si emette la fattura elettronica.", "ATTENZIONE");
      return yes(false);
    }
  }
  return callIfRegistered(rt, journal::names::kTabCtrlVe, {yes(false)}).value_or(yes(false));
}

void declareEditor(Runtime& rt, PrivateScope& scope, bool sale) {
  scope.declare("DOCVE", yes(sale));
  scope.declare("TIPANA", Value::text(sale ? "C" : "F"));
  scope.declare("MIVACOD", Value::text(journal::DocumentTypes::autoAccount(rt, sale ? "005" : "003", false)));
  // Text fields are as wide as their journal fields, which gives the header
  // form's fields their width.
  scope.declare("MSCONTO", Value::text(std::string(6, ' ')));
  scope.declare("MCODPAG", Value::text(std::string(3, ' ')));
  scope.declare("MDESCR", Value::text(std::string(40, ' ')));
  scope.declare("MSTRREC", Value::text(""));
  scope.declare("CNUMFAT", Value::text(std::string(20, ' ')));
  scope.declare("MCODICE", Value::text(padRight(rt.service<Variables>().text("MEXCLIFOR"), 6)));
  scope.declare("DOCRIT", Value::text("N"));
  scope.declare("DOCMAG", Value::text(rt.service<Variables>().logical("MAGA") ? "N" : " "));
  scope.declare("CODRIT", Value::text(""));
  for (const char* name : {"LORDO", "INPS4", "RIMB2", "RIMBFORF", "RIMBDOCUM", "MIVA", "MALIQ", "MALRIT", "PERCIRPEF",
                           "RITACC", "RITINPS"})
    scope.declare(name, Value::number(0, 12, 2));
  // A received e-invoice or purchase order being registered (set by the imports).
  for (const char* name : {"OFEL", "CFELXML", "MPROTSDI", "MDACCO", "ONSO"}) scope.declare(name);
  scope.declare("NCORPOFEL", Value::number(1));  // the body of OFEL being registered
  scope.declare("LTESTAFATT", yes(false));
  scope.declare("LSCADDETTA", yes(false));  // the missing due-date schedule was told
  scope.declare("MDSCADE", Value::date(Date()));
  scope.declare("MDDOCUM", Value::date(Date()));
  scope.declare("MTOTFT", Value::number(0, 12, 2));
  for (const char* name : {"LSEMPLI", "LREVCHARGE", "LSPLITPMT", "STAMPAFEL", "STAMPABOL", "ESISTE", "MDOCGELATO"})
    scope.declare(name, yes(false));
  for (const char* name : {"TOTDA", "TOTAV", "TIVA"}) scope.declare(name, Value::number(0, 12, 2));
  scope.declare("AALIVA", Value::array(std::vector<Value>{}));
  scope.declare("EDIREC", Value::number(0));
  scope.declare("MRECTESTA", Value::number(0));
  scope.declare("ACCESSNUM", Value::text(" "));
  scope.declare("CHIAVE", Value::text(""));
}

// The header variables of a stored invoice.
void loadHeader(Runtime& rt, const InvoiceHeader& h) {
  rt.service<Variables>().assign("MCODICE", Value::text(h.partyCode));
  rt.service<Variables>().assign("MDESCR", Value::text(padRight(h.descr, 40)));
  rt.service<Variables>().assign("MDSCADE", Value::date(h.dueDate));
  rt.service<Variables>().assign("MDDOCUM", Value::date(h.supplierDate));
  rt.service<Variables>().assign("MDATA", Value::date(h.key.date));
  rt.service<Variables>().assign("CHIAVE", Value::text(h.key.text() + "A"));
}

// A sale with warehouse rows printed after its save when asked, as the
// warehouse prints its documents.
void printWarehouseSale(Runtime& rt) {
  Variables& v = rt.service<Variables>();
  const Value date = v.value("MDATA");
  warehouse::EditorPrint::savedDocument(
      rt, journal::DocumentKey{date.isDate() ? date.asDate() : Date(), padRight(v.text("MTDOC"), 2),
                               padRight(v.text("MNDOC"), 6), 'V'});
}

Value fnGstPnFatt(Runtime& rt, Args&) {
  const bool sale = rt.service<Variables>().text("MCLASDOC") == "V";
  PrivateScope scope(rt);
  declareEditor(rt, scope, sale);
  const std::string type = padRight(rt.service<Variables>().text("MTDOC"), 2);
  const std::string number = padRight(rt.service<Variables>().text("MNDOC"), 6);
  std::optional<StoredInvoice> stored = InvoiceRead::read(rt, type, number);
  const Date date = stored ? stored->header.key.date : rt.service<Variables>().value("MDATA").asDate();
  const bool frozenMonth = journal::MonthFreeze::frozen(rt, date.empty() ? 0 : date.month());
  if (!stored && frozenMonth) {
    forms::msgInfo(rt, "Documento congelato", "ATTENZIONE");
    return yes(false);
  }
  if (stored) {
    InvoiceRead::load(rt, type, number);
    loadHeader(rt, stored->header);
    WithholdingLoad::load(rt, stored->header);
    rt.service<Variables>().assign("MEXCLIFOR", Value::text(""));
    rt.service<Variables>().assign("MDUPLICA", yes(false));
    const bool generated = sale && stored->header.storedDescr.find(kLinkMark) != std::string::npos;
    rt.service<Variables>().assign("MDOCGELATO", yes(frozenMonth || generated));
  } else {
    rt.service<Variables>().assign("CHIAVE", Value::text(journal::DocumentKey{date, type, number, sale ? 'V' : 'A'}.text() + "A"));
    if (!rt.service<Variables>().logical("MDUPLICA"))
      if (dbf::WorkArea* tmov = data::openArea(rt, "tmov")) {
        tmov->zap();
        tmov->commit();
      }
  }
  std::optional<forms::FormSpec> form = rt.service<forms::FormCatalog>().find(rt, sale ? "ricmove" : "ricmoaq");
  if (!form) {
    forms::msgStop(rt, "Maschera della fattura non disponibile.", "ERRORE");
    return yes(false);
  }
  forms::dataEntry(rt, *form);
  if (sale && rt.service<Variables>().text("DOCMAG") == "S" && rt.service<Variables>().logical("STAMPABOL")) printWarehouseSale(rt);
  return yes(true);
}

Value fnImmTPnFt(Runtime& rt, Args&) {
  if (!callLogicalIfRegistered(rt, forms::names::kAllValid, {}, true)) return yes(false);
  // The header as typed, for the steps that follow while the form still runs.
  HeaderFields::capture(rt);
  if (!callLogicalIfRegistered(rt, "PREPRIGAV", {rt.service<Variables>().value("NCORPOFEL")}, true)) return yes(true);
  for (;;) {
    HeaderReedit::clearRequest(rt);
    const bool accepted = callLogicalIfRegistered(rt, forms::names::kTabEntry, {Value::text("rigmove"), Value::text("PrepDocE")}, false);
    if (HeaderReedit::requested(rt)) {
      HeaderReedit::run(rt);
      continue;
    }
    // Abandoned: the warehouse rows of a new invoice go.
    if (!accepted && rt.service<Variables>().text("DOCMAG") == "S" && !rt.service<Variables>().logical("ESISTE"))
      callIfRegistered(rt, warehouse::names::kDelMvPnM,
                       {rt.service<Variables>().value("MTDOC"), rt.service<Variables>().value("MNDOC"), rt.service<Variables>().value("MDATA")});
    return yes(true);
  }
}

// Rows without kind or code leave the edit copy.
void dropEmptyLines(dbf::WorkArea& t) {
  for (t.goTop(); !t.eof(); t.skip(1)) {
    const journal::EditRow r = journal::currentEditRow(t);
    if (trimmed(r.kind).empty() || trimmed(r.code).empty()) t.setDeleted(true);
  }
  t.pack();
}

Value fnPrepDocE(Runtime& rt, Args& a) {
  const bool start = a[0].isLogical() && a[0].asLogical();
  if (start) {
    rt.service<data::AreaStack>().push("tmov");
    dbf::WorkArea* tmov = data::openArea(rt, "tmov");
    if (!tmov) return yes(false);
    rt.service<dbf::WorkAreas>().select(tmov->number());
    tmov->goTop();
    journal::Balance::vat(rt, true);
    return yes(true);
  }
  const int key = static_cast<int>(a[1].asNumber());
  if (dbf::WorkArea* tmov = data::openArea(rt, "tmov")) dropEmptyLines(*tmov);
  if (HeaderReedit::requested(rt)) return yes(false);
  // Emptied with Shift+F3: the document was deleted, nothing is saved.
  if (key == key::kShiftF3) return yes(false);
  if (key == key::kF9) rt.service<Variables>().assign("STAMPAFEL", yes(true));
  data::TableVisit mov(rt, "mov", data::TableVisit::Keep::selection);
  const bool written = callLogicalIfRegistered(rt, "MEMAV", {}, false);
  if (written && rt.service<Variables>().logical("STAMPAFEL") &&
      !callIfRegistered(rt, fatturapa::names::kFtelGenera,
                        {rt.service<Variables>().value("MTDOC"), rt.service<Variables>().value("MNDOC"), rt.service<Variables>().value("MDATA"),
                         yes(rt.service<Variables>().text("MCLASDOC") == "A")}))
    forms::msgInfo(rt, "Fattura elettronica: funzione non ancora disponibile.", "ATTENZIONE");
  return yes(written);
}

}  // namespace

void registerInvoiceScreens(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kGstPnFatt, fnGstPnFatt);
  rt.service<journal::JournalLent>().invoiceEditor = {names::kGstPnFatt, fnGstPnFatt};
  f.add("IMMTPNFT", fnImmTPnFt);
  f.add("PREPDOCE", fnPrepDocE);
  f.add("KOB_PROPCODPAG", fnProposePaymentCode);
  f.add("KOB_CTRLDOCRIT", fnCtrlDocRit);
  f.add("KOB_CTRLCODPAG", fnCtrlCodPag);
  f.add("KOB_CTRLDDOCUM", fnCtrlDDocum);
  f.add("KOB_CTRLDSCADE", fnCtrlDScade);
  f.add("KOB_WHENDOCMAG", fnWhenDocMag);
  f.add("KOB_CTRLDOCMAG", fnCtrlDocMag);
  f.add("KOB_PAGATO", fnPaid);
  f.add("KOB_FELKEY", fnEinvoiceKey);
  registerHeaderReedit(rt);
}

}  // namespace kob::invoices
