// The adapters from Value arguments to the tax files' encoders and records.
#include "books/common/outcome_box.h"
#include "books/taxfiles/f24_editing.h"
#include "books/taxfiles/f24_situation.h"
#include "books/taxfiles/field_codes.h"
#include "books/taxfiles/identity_checks.h"
#include "books/taxfiles/intermediary.h"
#include "books/taxfiles/named_steps.h"
#include "books/taxfiles/printed_forms.h"
#include "books/taxfiles/situation.h"
#include "books/taxfiles/status_box.h"
#include "books/taxfiles/taxfiles_module.h"
#include "books/taxfiles/taxfiles_names.h"
#include "books/taxfiles/status_reset.h"
#include "books/taxfiles/tax_screens.h"
#include "books/taxfiles/taxpayer.h"
#include "platform/core/text.h"
#include "platform/lang/runtime.h"

namespace kob::taxfiles {
namespace {

// A missing argument gives a default Value, so the encoders can be called with fewer arguments.
Value arg(const Args& a, int i) { return a.size() > i ? a[i] : Value(); }
// Gives the argument's text untrimmed, or "" when the argument is missing or not text.
std::string textOf(const Args& a, int i) { return a.size() > i && a[i].isText() ? a[i].textCopy() : std::string(); }

// Without a text type the type is "NN". A width that is missing, not a number or not above zero
// becomes 11, and a fractional one is truncated (5.7 gives 5). When formatta yields nothing, the
// first argument comes back unchanged.
Value fnFormatta(Runtime&, Args& a) {
  const std::string type = a.size() > 1 && a[1].isText() ? trimmed(a[1].asText()) : "NN";
  const size_t width = a.size() > 2 && a[2].isNumber() && a[2].asNumber() > 0 ? static_cast<size_t>(a[2].asNumber()) : 11;
  const std::optional<std::string> out = formatta(arg(a, 0), type, width);
  return out ? Value::text(*out) : arg(a, 0);
}

Value fnFData(Runtime&, Args& a) { return Value::text(fdata(arg(a, 0))); }
Value fnDtoSi(Runtime&, Args& a) { return Value::text(dtosi(arg(a, 0))); }

// The sender record, or "" with the refusal told (the sender's code named)
// when the sender is missing or invalid or the record cannot be made.
Value fnGeneraRecA(Runtime& rt, Args& a) {
  // The sender is checked first, and the record is built only when that check passes.
  // communicationA may then set `problem` itself, and both kinds of failure lead to the same
  // refusal and "".
  std::string problem = senderProblem(rt);
  if (problem.empty()) {
    // When `studio` cannot be read, an empty Sender is passed on and the record's own field check
    // decides.
    std::string record = communicationA(trimmed(textOf(a, 0)), readSender(rt).value_or(Sender{}), problem);
    if (problem.empty()) return Value::text(std::move(record));
  }
  common::tell(rt, common::Outcome::refused("Record di testata non generato:\n" + problem));
  return Value::text("");
}

Value fnRecordPosiz(Runtime& rt, Args& a) {
  const std::string type = textOf(a, 0);
  // The progressive is 0 when it is not a number and is truncated to a whole number; the type is a
  // blank when its text is empty.
  const long progressive = a.size() > 1 && a[1].isNumber() ? static_cast<long>(a[1].asNumber()) : 0;
  return Value::text(recordPosiz(type.empty() ? ' ' : type[0], progressive, taxpayerId(rt), producerCode(rt)));
}

Value fnCampoNonPosiz(Runtime&, Args& a) {
  // The column is 0 unless it is a number. The value in the fourth argument is passed on as it
  // came, and no field gives "".
  const int column = a.size() > 1 && a[1].isNumber() ? static_cast<int>(a[1].asNumber()) : 0;
  return Value::text(campoNonPosiz(textOf(a, 0), column, trimmed(textOf(a, 2)), arg(a, 3)).value_or(""));
}

// The totals as an array {debit, credit}, or as two numbers.
Value fnSegnoSezione(Runtime&, Args& a) {
  Value debit = arg(a, 0), credit = arg(a, 1);
  // An array of at least two items supplies both totals, and any second argument is then ignored.
  // A shorter array is not unpacked.
  if (debit.isArray() && debit.asArray()->items.size() >= 2) {
    const std::vector<Value> pair = debit.asArray()->items;
    debit = pair[0];
    credit = pair[1];
  }
  // The sign comes back as one character of text.
  return Value::text(std::string(1, segnoSezione(Cents::of(debit.asNumber()), Cents::of(credit.asNumber()))));
}

Value fnStatusCds(Runtime&, Args& a) { return Value::text(statusCds(textOf(a, 0))); }
Value fnExtraCee(Runtime&, Args& a) { return Value::logical(extraCee(textOf(a, 0))); }

}  // namespace

// Adds this file's nine encoders and record builders, then lets each part of the tax files, the
// screens among them, register its own functions.
void registerTaxFiles(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kFormatta, fnFormatta);
  f.add(names::kFData, fnFData);
  f.add(names::kDtoSi, fnDtoSi);
  f.add(names::kGeneraRecA, fnGeneraRecA);
  f.add(names::kRecordPosiz, fnRecordPosiz);
  f.add(names::kCampoNonPosiz, fnCampoNonPosiz);
  f.add(names::kSegnoSezione, fnSegnoSezione);
  f.add(names::kStatusCds, fnStatusCds);
  f.add(names::kExtraCee, fnExtraCee);
  registerTaxScreens(rt);
  registerStatusResets(rt);
  registerF24Editor(rt);
  registerF24Grids(rt);
  registerF24Situation(rt);
  registerIntermediary(rt);
  registerSituations(rt);
  registerStatusBoxes(rt);
  registerPrintedForms(rt);
  registerMultiPurposeSteps(rt);
  registerRecordWriters(rt);
}

}  // namespace kob::taxfiles
