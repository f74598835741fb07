// The adapters from Value arguments to the withholding module's functions.
#include "books/withholding/withholding_module.h"

#include "books/withholding/withholding_form.h"
#include "books/withholding/withholding_payment.h"
#include "books/journal/journal_area.h"

namespace kob::withholding {
namespace {

Value logical(bool b) { return Value::logical(b); }

Value fnAggTotRit(Runtime& rt, Args&) { return logical(WithholdingForm::refresh(rt)); }
Value fnClcIvaRit(Runtime& rt, Args&) { return logical(WithholdingForm::vatRate(rt)); }
Value fnClcRi(Runtime& rt, Args&) { return logical(WithholdingForm::proposeVat(rt)); }
Value fnClcRr(Runtime& rt, Args&) { return logical(WithholdingForm::withholdingRate(rt)); }
Value fnLkpRiten(Runtime& rt, Args&) { return logical(WithholdingForm::pickKind(rt)); }
Value fnCancRit(Runtime& rt, Args&) { return logical(WithholdingForm::dropWithholding(rt)); }
Value fnPrepRiten(Runtime& rt, Args&) { return logical(WithholdingPayment::prepare(rt)); }
Value fnTrasfRiten(Runtime& rt, Args& a) { return logical(WithholdingPayment::transfer(rt, a[0])); }
Value fnScadRiten(Runtime&, Args& a) {
  return Value::date(WithholdingPayment::dueDate(a[0].asDate(), a[1].isNil() ? 15 : static_cast<int>(a[1].asNumber())));
}

}  // namespace

void registerWithholding(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("AGGTOTRIT", fnAggTotRit);
  f.add("_CLCIVARIT", fnClcIvaRit);
  f.add("_CLCRI", fnClcRi);
  f.add("_CLCRR", fnClcRr);
  f.add("LKPRITEN", fnLkpRiten);
  f.add("PREPRITEN", fnPrepRiten);
  f.add("KOB_CANCRIT", fnCancRit);
  f.add("TRASFRITEN", fnTrasfRiten);
  f.add("SCADRITEN", fnScadRiten);
}

}  // namespace kob::withholding
