// The adapters from Value arguments to the trial balance's C++ functions.
#include "books/balance/balance_module.h"
#include "books/balance/balance_names.h"

#include "books/balance/balance_print.h"
#include "books/balance/partial_views.h"
#include "books/balance/trial_balance.h"
#include <cmath>

#include "platform/core/cents.h"
#include "platform/core/number.h"
#include "platform/lang/runtime.h"

namespace kob::balance {
namespace {

// Reads a closing-mode letter: a value that is not text, an empty text or one starting with a
// blank gives 'N', otherwise its first character, so "S" gives 'S'.
char modeArg(const Value& v) {
  const std::string s = v.isText() ? v.textCopy() : std::string();
  return s.empty() || s[0] == ' ' ? 'N' : s[0];
}

// A non-numeric argument counts as zero cents, so an unset running total starts from nothing.
int64_t centsArg(const Value& v) { return v.isNumber() ? Cents::of(v.asNumber()).count() : 0; }

Value fnSituazioneContabile(Runtime& rt, Args& a) {
  return Value::logical(TrialBalance(rt).build(a[0].asDate(), a[1].asDate(), modeArg(a[2])));
}

Value fnProgSeq(Runtime& rt, Args& a) {
  // The debit and credit arguments are in-out: addStretch adds the stretch to these running cents,
  // and both are written back into the caller's arguments as 16,2 numbers, so repeated calls over
  // successive stretches accumulate.
  int64_t debit = centsArg(a[3]), credit = centsArg(a[4]);
  // A second argument that is not a date is passed on as a default Date.
  const bool ok = TrialBalance(rt).addStretch(a[0].asDate(), a[1].isDate() ? a[1].asDate() : Date(), modeArg(a[2]),
                                              debit, credit);
  a.assign(3, Value::number(Cents::whole(debit).amount(), 16, 2));
  a.assign(4, Value::number(Cents::whole(credit).amount(), 16, 2));
  return Value::logical(ok);
}

Value fnAggRiepCF(Runtime& rt, Args&) { return Value::logical(TrialBalance(rt).addToControl()); }

}  // namespace

void registerBalance(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kSituazioneContabile, fnSituazioneContabile);
  f.add(names::kProgSeq, fnProgSeq);
  f.add(names::kAggRiepCF, fnAggRiepCF);
  registerBalancePrints(rt);
  registerPartialViews(rt);
}

}  // namespace kob::balance
