// The adapters from Value arguments to the withholding module's functions.
#include "books/withholding/withholding_module.h"

#include "books/common/journal_row.h"
#include "books/invoices/invoice_lent.h"
#include "books/journal/journal_lent.h"
#include "books/withholding/withholding_form.h"
#include "books/withholding/withholding_names.h"
#include "books/withholding/withholding_payment.h"
#include "books/withholding/withholding_row.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_visit.h"

namespace kob::withholding {

using common::MovField;
using common::RowLetter;

namespace {

Value logical(bool b) { return Value::logical(b); }

// Field values as the array of pairs {field, value}.
Value pairsOf(const data::FieldValues& fields) {
  std::vector<Value> pairs;
  for (const auto& [name, value] : fields) pairs.push_back(Value::array(std::vector<Value>{Value::text(name), value}));
  return Value::array(std::move(pairs));
}

Value fnAggTotRit(Runtime& rt, Args&) { return logical(WithholdingForm::refresh(rt)); }
Value fnClcIvaRit(Runtime& rt, Args&) { return logical(WithholdingForm::vatRate(rt)); }
Value fnClcRi(Runtime& rt, Args&) { return logical(WithholdingForm::proposeVat(rt)); }
Value fnClcRr(Runtime& rt, Args&) { return logical(WithholdingForm::withholdingRate(rt)); }
Value fnLkpRiten(Runtime& rt, Args&) { return logical(WithholdingForm::pickKind(rt)); }
Value fnCancRit(Runtime& rt, Args&) { return logical(WithholdingForm::dropWithholding(rt)); }
Value fnPrepRiten(Runtime& rt, Args&) { return logical(WithholdingPayment::prepare(rt)); }
// TRASFRITEN(entry of ARITEN): {record of the invoice's B row, {{field,
// value}...}} of the copy the payment being saved is to get, an empty
// array when none is due, or the reason (a text) why it cannot be made.
Value fnTrasfRiten(Runtime& rt, Args& a) {
  const WithholdingCopy copy = WithholdingPayment::transfer(rt, a[0]);
  if (!copy.refusal.empty()) return Value::text(copy.refusal);
  if (copy.fields.empty()) return Value::array(std::vector<Value>{});
  return Value::array({Value::number(copy.source), pairsOf(copy.fields)});
}
Value fnScadRiten(Runtime&, Args& a) {
  return Value::date(WithholdingPayment::dueDate(a[0].asDate(), a[1].isNil() ? 15 : static_cast<int>(a[1].asNumber())));
}

// VRITEN: the withholding form over the invoice editor's variables (or
// over its own when called elsewhere); true when confirmed with a
// withholding, false when left or when the withholding was cancelled.
Value fnVRiten(Runtime& rt, Args&) {
  PrivateScope scope(rt);
  WithholdingValues v;
  if (rt.service<Variables>().find("DOCRIT")) v = WithholdingForm::read(rt);
  else WithholdingForm::declare(scope, v);
  if (v.taxablePercent == 0) v.taxablePercent = 100;
  WithholdingForm::proposeDefaults(rt, v);
  for (const char* name : {"RITTOTALE", "RITIMPIVA", "RITIMPONIB", "RITNETTO"})
    scope.declare(name, Value::number(0, 12, 2));
  WithholdingForm::assign(rt, v);
  return logical(WithholdingForm::run(rt));
}

// KOB_RIGARIT: the withholding row B of the editor's variables, as the
// pairs {field, value} of the journal record.
Value fnRigaRit(Runtime& rt, Args&) { return pairsOf(WithholdingRow::fields(WithholdingForm::read(rt))); }

// KOB_LEGGIRIT(record): the editor's variables from the stored row B at
// that record of the journal.
Value fnLeggiRit(Runtime& rt, Args& a) {
  data::TableVisit mov(rt, "mov");
  if (!mov || !a[0].isNumber()) return logical(false);
  if (!mov->goTo(static_cast<uint32_t>(a[0].asNumber())) || common::rowLetterAt(*mov) != RowLetter::Withholding)
    return logical(false);
  WithholdingForm::assign(rt, WithholdingRow::read(*mov));
  return logical(true);
}

}  // namespace

void registerWithholding(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("AGGTOTRIT", fnAggTotRit);
  f.add("_CLCIVARIT", fnClcIvaRit);
  f.add("_CLCRI", fnClcRi);
  f.add("_CLCRR", fnClcRr);
  f.add("LKPRITEN", fnLkpRiten);
  f.add(names::kPrepRiten, fnPrepRiten);
  f.add("KOB_CANCRIT", fnCancRit);
  f.add(names::kTrasfRiten, fnTrasfRiten);
  f.add("SCADRITEN", fnScadRiten);
  f.add(names::kVRiten, fnVRiten);
  f.add(names::kKobRigaRit, fnRigaRit);
  f.add(names::kKobLeggiRit, fnLeggiRit);
  rt.service<journal::JournalLent>().withholdingCopy = {names::kTrasfRiten, fnTrasfRiten};
  rt.service<invoices::InvoiceLent>().withholdingForm = {names::kVRiten, fnVRiten};
  rt.service<invoices::InvoiceLent>().withholdingRow = {names::kKobRigaRit, fnRigaRit};
  rt.service<invoices::InvoiceLent>().withholdingRead = {names::kKobLeggiRit, fnLeggiRit};
}

}  // namespace kob::withholding
