// The schedule of issued bank receipts.
#include "books/bank/riba_schedule.h"

#include <algorithm>

#include "books/bank/bank_names.h"
#include "books/bank/riba_records.h"
#include "books/common/code_record.h"
#include "books/common/outcome_box.h"
#include "platform/core/text.h"
#include "platform/dbf/areas_closer.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/report/report_functions.h"

namespace kob::bank {

RibaSchedule ribaSchedule(Runtime& rt, const std::vector<RibaInvoice>& invoices) {
  RibaSchedule out;
  for (const RibaInvoice& inv : invoices) {
    // dueDates returns at least one date, so every invoice gives at least one line. The amount is
    // split over as many instalments as there are due dates, starting from the invoice date.
    const std::vector<Date> due = RibaIssue::dueDates(rt, inv.payment, inv.date);
    const std::vector<Cents> parts = instalments(inv.amount, static_cast<int>(due.size()));
    for (size_t k = 0; k < parts.size() && k < due.size(); ++k)
      out.lines.push_back({due[k],
                           due[k].format("dd/mm/yyyy") + " " + inv.type + inv.number + "  " +
                               inv.date.format("dd/mm/yyyy") + " " + padRight("C" + inv.customer + " " + inv.name, 67),
                           parts[k]});
  }
  // A stable sort keeps lines with equal due dates in the order of candidates (number order for
  // issued invoices) and of their instalments.
  std::stable_sort(out.lines.begin(), out.lines.end(),
                   [](const RibaScheduleLine& a, const RibaScheduleLine& b) { return a.due < b.due; });
  return out;
}

namespace {

// One pass of the range form and the print. True shows the form again; false, when the form is
// left or the list is refused, ends the loop in fnSchedule.
bool scheduleOnce(Runtime& rt) {
  PrivateScope scope(rt);
  Value& type = scope.declare("MTIPO", Value::text("V "));
  Value& from = scope.declare("MDANUM", Value::text("000001"));
  Value& to = scope.declare("MANUM", Value::text("999999"));
  std::optional<Value> done = callIfRegistered(rt, forms::names::kDataEntry, {Value::text("ariba")});
  if (!done || !done->isLogical() || !done->asLogical()) return false;
  RibaRange range;
  range.type = padRight(type.textCopy(), 2);
  // The typed bound is trimmed, read as a whole number and zero-padded to six digits: "42" becomes
  // "000042", and non-numeric text becomes "000000".
  range.from = zeroPadded(std::atoll(trimmed(from.textCopy()).c_str()), 6);
  range.to = zeroPadded(std::atoll(trimmed(to.textCopy()).c_str()), 6);
  RibaList list = RibaIssue::candidates(rt, range, true);
  for (const std::string& n : list.notes) forms::msgStop(rt, n, common::kWarningTitle);
  if (!common::tell(rt, list)) return false;
  const RibaSchedule schedule = ribaSchedule(rt, list.invoices);
  if (!common::tell(rt, schedule)) return false;
  // Finding nothing is told to the user, but the pass returns true, so the range is asked for
  // again.
  if (schedule.lines.empty()) {
    forms::msgStop(rt, "Non trovate fatture con emissione RiBa", common::kWarningTitle);
    return true;
  }
  std::vector<Value> texts, amounts;
  for (const RibaScheduleLine& l : schedule.lines) {
    texts.push_back(Value::text(l.text));
    amounts.push_back(Value::number(l.amount.amount(), 16, 2));
  }
  // The lines, amounts, row counter and company name are private variables for the "listrb" layout
  // to read during dataPrint. They end with the scope.
  scope.declare("aRighe", Value::array(std::move(texts)));
  scope.declare("aImporti", Value::array(std::move(amounts)));
  scope.declare("nRiga", Value::number(1));
  scope.declare("cAzienda", Value::text(common::codeRecordField(rt, "A000", "DESCR").value_or("")));
  report::PrintRequest request;
  request.layout = "listrb";
  request.device = Value::text("*");
  // A failed print is told, but the pass still returns true.
  if (report::dataPrint(rt, request) != 0) common::tell(rt, common::Outcome::refused("Stampa non eseguita."));
  return true;
}

Value fnSchedule(Runtime& rt, Args&) {
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7" "ana\xA7" "all\xA7mov\xA7mag")) return Value();
  // Closes the work areas when the function returns, whichever way the loop ends.
  dbf::AreasCloser closeAll{rt.service<dbf::WorkAreas>()};
  while (scheduleOnce(rt)) {
  }
  return Value();
}

}  // namespace

void registerRibaSchedule(Runtime& rt) { rt.functions().add(names::kRibaSchedule, fnSchedule); }

}  // namespace kob::bank
