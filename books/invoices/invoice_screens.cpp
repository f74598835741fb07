// The invoice editor: header forms, their checks and the VAT grid's steps.
#include "books/invoices/invoice_screens.h"

#include "books/invoices/invoice_read.h"
#include "books/journal/balance.h"
#include "books/journal/document_types.h"
#include "books/journal/edit_rows.h"
#include "books/journal/form_fields.h"
#include "books/journal/journal_area.h"
#include "books/journal/month_freeze.h"
#include "books/masterdata/code_records.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/core/text.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/area_stack.h"
#include "vorlan/forms/dataentry.h"
#include "vorlan/forms/form_engine.h"
#include "vorlan/forms/form_engine_catalog.h"
#include "vorlan/forms/msgbox.h"

namespace kob::invoices {
namespace {

using journal::setVariable;
using journal::textVariable;
using journal::variable;

Value yes(bool b) { return Value::logical(b); }
bool flag(Runtime& rt, const char* name) {
  Value v = variable(rt, name);
  return v.isLogical() && v.asLogical();
}

// The withholding kind: "N" always; the others need the withholding form.
Value fnCtrlDocRit(Runtime& rt, Args&) {
  Value typed = journal::typedValue(rt, "DocRit");
  const std::string kind = trimmed(typed.isText() ? typed.textCopy() : std::string());
  if (kind.empty() || kind == "N") {
    journal::replaceTyped(rt, "DocRit", Value::text("N"));
    return yes(true);
  }
  if (std::string("SIDEL").find(kind) == std::string::npos) {
    forms::msgStop(rt, "Tipo ritenuta: S, N, I, D, E o L.", "ERRORE");
    return yes(false);
  }
  if (!rt.functions().contains("VRITEN")) {
    forms::msgStop(rt, "Ritenute d'acconto: funzione non ancora disponibile.\nLa fattura si registra senza ritenuta.",
                   "ATTENZIONE");
    journal::replaceTyped(rt, "DocRit", Value::text("N"));
  }
  return yes(true);
}

Value fnCtrlCodPag(Runtime& rt, Args&) {
  Value typed = journal::typedValue(rt, "mCodPag");
  const std::string code = trimmed(typed.isText() ? typed.textCopy() : std::string());
  if (code.empty()) return yes(true);
  if (!masterdata::findCode(rt, "P", journal::padRight(code, 3))) {
    forms::msgStop(rt, "Codice di pagamento " + code + " inesistente.", "ERRORE");
    return yes(false);
  }
  return yes(true);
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
  scope.declare("MCODICE", Value::text(journal::padRight(textVariable(rt, "MEXCLIFOR"), 6)));
  scope.declare("DOCRIT", Value::text("N"));
  scope.declare("DOCMAG", Value::text("N"));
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
  setVariable(rt, "MCODICE", Value::text(h.partyCode));
  setVariable(rt, "MDESCR", Value::text(journal::padRight(h.descr, 40)));
  setVariable(rt, "MDSCADE", Value::date(h.dueDate));
  setVariable(rt, "MDDOCUM", Value::date(h.supplierDate));
  setVariable(rt, "MDATA", Value::date(h.key.date));
  setVariable(rt, "CHIAVE", Value::text(h.key.text() + "A"));
}

Value fnGstPnFatt(Runtime& rt, Args&) {
  const bool sale = textVariable(rt, "MCLASDOC") == "V";
  PrivateScope scope(rt);
  declareEditor(rt, scope, sale);
  const std::string type = journal::padRight(textVariable(rt, "MTDOC"), 2);
  const std::string number = journal::padRight(textVariable(rt, "MNDOC"), 6);
  std::optional<StoredInvoice> stored = InvoiceRead::read(rt, type, number);
  const Date date = stored ? stored->header.key.date : variable(rt, "MDATA").asDate();
  const bool frozenMonth = journal::MonthFreeze::frozen(rt, date.empty() ? 0 : date.month());
  if (!stored && frozenMonth) {
    forms::msgInfo(rt, "Documento congelato", "ATTENZIONE");
    return yes(false);
  }
  if (stored) {
    InvoiceRead::load(rt, type, number);
    loadHeader(rt, stored->header);
    setVariable(rt, "MEXCLIFOR", Value::text(""));
    setVariable(rt, "MDUPLICA", yes(false));
    const bool generated = sale && stored->header.storedDescr.find(kLinkMark) != std::string::npos;
    setVariable(rt, "MDOCGELATO", yes(frozenMonth || generated));
  } else {
    setVariable(rt, "CHIAVE", Value::text(journal::DocumentKey{date, type, number, sale ? 'V' : 'A'}.text() + "A"));
    if (!flag(rt, "MDUPLICA"))
      if (dbf::WorkArea* tmov = journal::openArea(rt, "tmov")) {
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
  return yes(true);
}

Value fnImmTPnFt(Runtime& rt, Args&) {
  if (!callLogicalIfRegistered(rt, "ALL_VALID", {}, true)) return yes(false);
  // The header as typed, for the steps that follow while the form still runs.
  for (const char* source : {"mCodice", "mSConto", "mDescr", "mTotFt", "DocRit", "mCodPag", "mDScade", "mDDocum", "cNumFat"}) {
    Value typed = journal::typedValue(rt, source);
    if (!typed.isNil()) setVariable(rt, source, typed);
  }
  if (!callLogicalIfRegistered(rt, "PREPRIGAV", {}, true)) return yes(true);
  callIfRegistered(rt, "TABENTRY", {Value::text("rigmove"), Value::text("PrepDocE")});
  return yes(true);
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
    dbf::WorkArea* tmov = journal::openArea(rt, "tmov");
    if (!tmov) return yes(false);
    rt.service<dbf::WorkAreas>().select(tmov->number());
    tmov->goTop();
    journal::Balance::vat(rt, true);
    return yes(true);
  }
  const int key = static_cast<int>(a[1].asNumber());
  if (dbf::WorkArea* tmov = journal::openArea(rt, "tmov")) dropEmptyLines(*tmov);
  if (key == key::kF9) setVariable(rt, "STAMPAFEL", yes(true));
  journal::AreaVisit mov(rt, "mov", false);
  const bool written = callLogicalIfRegistered(rt, "MEMAV", {}, false);
  if (written && flag(rt, "STAMPAFEL") &&
      !callIfRegistered(rt, "FTELGENERA", {variable(rt, "MTDOC"), variable(rt, "MNDOC"), variable(rt, "MDATA"),
                                           yes(textVariable(rt, "MCLASDOC") == "A")}))
    forms::msgInfo(rt, "Fattura elettronica: funzione non ancora disponibile.", "ATTENZIONE");
  return yes(written);
}

}  // namespace

void registerInvoiceScreens(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("GSTPNFATT", fnGstPnFatt);
  f.add("IMMTPNFT", fnImmTPnFt);
  f.add("PREPDOCE", fnPrepDocE);
  f.add("KOB_CTRLDOCRIT", fnCtrlDocRit);
  f.add("KOB_CTRLCODPAG", fnCtrlCodPag);
}

}  // namespace kob::invoices
