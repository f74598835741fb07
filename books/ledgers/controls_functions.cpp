// The adapters from Value arguments to the journal's controls.
#include "books/ledgers/controls_functions.h"

#include "books/common/journal_row.h"
#include "books/common/outcome_box.h"
#include "books/einvoice/einvoice_names.h"
#include "books/ledgers/amount_search.h"
#include "books/ledgers/balance_check.h"
#include "books/ledgers/cash_movements.h"
#include "books/ledgers/cost_centres.h"
#include "books/ledgers/due_dates.h"
#include "books/ledgers/invoice_totals.h"
#include "books/ledgers/journal_book.h"
#include "books/ledgers/ledgers_names.h"
#include "books/ledgers/list_functions.h"
#include "books/ledgers/master_lists.h"
#include "books/ledgers/payment_relink.h"
#include "books/ledgers/statement_functions.h"
#include "books/ledgers/withholding_export.h"
#include "books/ledgers/withholding_reports.h"
#include "platform/core/cents.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::ledgers {

using common::MovField;

namespace {

// KOB_LINKPAGAM: true when the re-link went through.
Value fnLinkPagam(Runtime& rt, Args&) { return Value::logical(common::tell(rt, relinkPayments(rt))); }

// These converters turn a wrongly typed argument into zero cents, empty text or an empty date
// instead of converting it.
Cents centsArg(const Args& a, int i) { return a[i].isNumber() ? Cents::of(a[i].asNumber()) : Cents(); }
std::string textOf(const Args& a, int i) { return a[i].isText() ? a[i].textCopy() : std::string(); }
Date dateOf(const Args& a, int i) { return a[i].isDate() ? a[i].asDate() : Date(); }

// RIGAQUAD(label, debit, credit [, balance]): the line appended to the
// private AREPORT; returns it.
Value fnRigaQuad(Runtime& rt, Args& a) {
  // A balance is passed only when the fourth argument is a number; otherwise balanceLine uses
  // debit minus credit.
  std::optional<Cents> balance;
  if (a[3].isNumber()) balance = centsArg(a, 3);
  const std::string line = balanceLine(rt, textOf(a, 0), centsArg(a, 1), centsArg(a, 2), balance);
  // The line is appended only when an AREPORT array is visible, as balanceCheck declares it. The
  // line is returned in either case.
  if (Value* report = rt.service<Variables>().find("AREPORT"); report && report->isArray())
    report->asArray()->items.push_back(Value::text(line));
  return Value::text(line);
}

// QUADRA(alias, from, to, account type, account code).
Value fnQuadra(Runtime& rt, Args& a) {
  BalanceCheckRequest r;
  // The alias is trimmed and lowered, so " MAG " becomes "mag" and balanceCheck's "mag" title test
  // matches. A blank alias keeps "mov".
  if (!trimmed(textOf(a, 0)).empty()) r.alias = lowerAscii(trimmed(textOf(a, 0)));
  r.from = dateOf(a, 1);
  r.to = dateOf(a, 2);
  r.kind = trimmed(textOf(a, 3));
  // The code is kept only when a kind is given, padded to 6 as in the screen.
  r.code = r.kind.empty() ? std::string() : padRight(textOf(a, 4), 6);
  balanceCheck(rt, r);
  return Value();
}

// IMPPARTITA: the open amount of the current row's item.
Value fnImpPartita(Runtime& rt, Args&) {
  dbf::WorkArea* row = rt.service<dbf::WorkAreas>().current();
  // With no current area, or at end of file, the open amount is zero.
  if (!row || row->eof()) return Value::number(0, 12, 2);
  const std::optional<Cents> open = openAmount(rt, *row);
  // When openAmount gives nothing, a stop message is shown and zero is returned.
  if (!open) forms::msgStop(rt, "Importo pagato delle partite: funzione non ancora disponibile.");
  return Value::number(open.value_or(Cents()).amount(), 12, 2);
}

Value fnScadenzario(Runtime& rt, Args& a) {
  const std::string party = trimmed(textOf(a, 0));
  // Any party other than "F", blank included, opens the "C" due dates.
  dueDateScreen(rt, party == "F" ? "F" : "C");
  return Value();
}

// CDCDATA: the date the expense of the current row belongs to.
Value fnCdcData(Runtime& rt, Args&) {
  dbf::WorkArea* row = rt.service<dbf::WorkAreas>().current();
  // An empty date is returned for no current area, end of file, or an area without the
  // reference-date field.
  if (!row || row->eof() || row->fieldPos(MovField::kRefDate) == 0) return Value::date(Date());
  return Value::date(costCentreDateOf(rt, *row));
}

// TESTAFEL: the check mark of the current e-invoice against the figures of
// the document printed (the layout's IMPON and IVATOT).
Value fnTestaFel(Runtime& rt, Args&) {
  std::optional<Value> xml = callIfRegistered(rt, einvoice::names::kFelXml);
  const Value* taxable = rt.service<Variables>().find("IMPON");
  const Value* vat = rt.service<Variables>().find("IVATOT");
  std::optional<std::string> text;
  // An XML result that is empty or not text is passed to eInvoiceCheck as no text.
  if (xml && xml->isText() && !xml->textCopy().empty()) text = xml->textCopy();
  // A missing or non-numeric IMPON or IVATOT counts as zero.
  return Value::text(eInvoiceCheck(text, Cents::of(taxable && taxable->isNumber() ? taxable->asNumber() : 0),
                                   Cents::of(vat && vat->isNumber() ? vat->asNumber() : 0)));
}

// DATIDOC(@progressive): the `def` record of the document whose head row
// is current in `mov`; the progressive moves on by the document's amount.
Value fnDatiDoc(Runtime& rt, Args& a) {
  dbf::WorkArea* mov = data::openArea(rt, "mov");
  dbf::WorkArea* def = data::openArea(rt, "def");
  // Both `mov` and `def` must open and `mov` must be on a row; otherwise the result is false and
  // the argument is left alone.
  if (!mov || !def || mov->eof()) return Value::logical(false);
  Cents progressive = centsArg(a, 0);
  const InvoiceDocument d = documentAt(rt, *mov, progressive);
  const bool stored = storeDocument(*def, d);
  // The progressive is written back to the by-reference argument only when the record was stored,
  // so a failed store leaves the caller's total unchanged.
  if (stored) a.assign(0, Value::number(progressive.amount(), 16, 2));
  return Value::logical(stored);
}

Value fnStaCliFor(Runtime& rt, Args& a) {
  const std::string kind = trimmed(textOf(a, 0));
  // Only a second argument of exactly 2 picks list 2; anything else picks list 1.
  partyListScreen(rt, kind == "F" ? "F" : "C", a[1].isNumber() && a[1].asNumber() == 2 ? 2 : 1);
  return Value();
}

void registerLists(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  // These lambdas use the comma operator to run the screen and then return an empty Value.
  f.add("PRG35", [](Runtime& rt, Args&) { return chartScreen(rt), Value(); });
  f.add("STACLIFOR", fnStaCliFor);
  f.add("PRG361", [](Runtime& rt, Args&) { return partyListScreen(rt, "C", 1), Value(); });
  f.add("PRG362", [](Runtime& rt, Args&) { return partyListScreen(rt, "C", 2), Value(); });
  f.add("PRG371", [](Runtime& rt, Args&) { return partyListScreen(rt, "F", 1), Value(); });
  f.add("PRG372", [](Runtime& rt, Args&) { return partyListScreen(rt, "F", 2), Value(); });
  f.add("ALL_CTRL_PN", [](Runtime& rt, Args&) { return attachmentListScreen(rt), Value(); });
  f.add("PRG3732", [](Runtime& rt, Args&) { return periodicScreen(rt), Value(); });
  // Only "V" passes 'V'; any other argument passes 'A'.
  f.add("STRIEPRITEN", [](Runtime& rt, Args& a) { return summaryScreen(rt, textOf(a, 0) == "V" ? 'V' : 'A'), Value(); });
  f.add("PRG3734", [](Runtime& rt, Args&) { return certificateScreen(rt), Value(); });
  f.add("PRG3736", [](Runtime& rt, Args&) { return irapScreen(rt), Value(); });
  f.add("PRG133", [](Runtime& rt, Args&) { return amountSearchScreen(rt), Value(); });
  // CONFATT works the other way round: only "A" passes 'A', and anything else passes 'V'.
  f.add("CONFATT", [](Runtime& rt, Args& a) { return invoiceTotalsScreen(rt, textOf(a, 0) == "A" ? 'A' : 'V'), Value(); });
  f.add("PRG131", [](Runtime& rt, Args&) { return invoiceTotalsScreen(rt, 'V'), Value(); });
  f.add("PRG132", [](Runtime& rt, Args&) { return invoiceTotalsScreen(rt, 'A'), Value(); });
  f.add("TESTAFEL", fnTestaFel);
  f.add("DATIDOC", fnDatiDoc);
}

}  // namespace

// Adds the controls to the runtime's function registry by name, then lets registerStatements,
// registerLists and registerListFunctions add their own groups.
void registerControls(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kLinkPagam, fnLinkPagam);
  f.add("KOB_LINKPL", [](Runtime& rt, Args&) {
    relinkPaymentsScreen(rt);
    return Value();
  });
  f.add("QUADRA", fnQuadra);
  f.add("RIGAQUAD", fnRigaQuad);
  f.add("PRG134", [](Runtime& rt, Args&) {
    balanceCheckScreen(rt);
    return Value();
  });
  f.add("IMPPARTITA", fnImpPartita);
  f.add("SCADENZARIO", fnScadenzario);
  f.add("PRG364", [](Runtime& rt, Args&) {
    dueDateScreen(rt, "C");
    return Value();
  });
  f.add("PRG376", [](Runtime& rt, Args&) {
    dueDateScreen(rt, "F");
    return Value();
  });
  f.add("PRG3735", [](Runtime& rt, Args&) {
    exportCertificates(rt);
    return Value();
  });
  f.add("CDCDATA", fnCdcData);
  f.add("LIBGIO", [](Runtime& rt, Args& a) {
    // An argument that is not a number falls back to 1, the same call PRG311 makes.
    journalBook(rt, a[0].isNumber() ? static_cast<int>(a[0].asNumber()) : 1);
    return Value();
  });
  f.add("PRG311", [](Runtime& rt, Args&) { return journalBook(rt, 1), Value(); });
  f.add("PRG312", [](Runtime& rt, Args&) { return journalBook(rt, 2), Value(); });
  f.add("PRG313", [](Runtime& rt, Args&) { return journalBook(rt, 3), Value(); });
  f.add("PRG314", [](Runtime& rt, Args&) { return journalBook(rt, 4), Value(); });
  // The cost-centre screen runs with true for CA_CDCPROT and false for CA_CDCCTRL.
  f.add("CA_CDCPROT", [](Runtime& rt, Args&) {
    costCentreScreen(rt, true);
    return Value();
  });
  f.add("CA_CDCCTRL", [](Runtime& rt, Args&) {
    costCentreScreen(rt, false);
    return Value();
  });
  f.add("PRG136", [](Runtime& rt, Args&) {
    antiMoneyLaundering(rt);
    return Value();
  });
  registerStatements(rt);
  registerLists(rt);
  registerListFunctions(rt);
}

}  // namespace kob::ledgers
