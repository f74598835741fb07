// The statuses sent back to ready, company by company.
#include "books/taxfiles/status_reset.h"

#include <functional>

#include "books/common/code_record.h"
#include "books/common/outcome_box.h"
#include "books/taxfiles/company_walk.h"
#include "books/taxfiles/screen_steps.h"
#include "books/taxfiles/tax_run.h"
#include "books/taxfiles/taxfiles_names.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"

namespace kob::taxfiles {
namespace {

using Pick = std::function<bool(dbf::WorkArea&)>;

// A company whose tables are in use only adds its in-use text to the message, and the run is still
// not a failure. `anyCompany` is true whenever the year has folders, even if every one was in use.
ResetResult reset(Runtime& rt, const std::string& responsible, const char* tables, const char* alias,
                  const char* field, const Pick& pick) {
  ResetResult out;
  CompanyWalk walk(rt);
  out.anyCompany = !walk.companies().empty();
  for (const common::CompanyFolder& c : walk.companies()) {
    if (!walk.open(c, tables)) {
      out.message += CompanyWalk::inUse(c);
      continue;
    }
    if (!walk.inCharge(responsible)) continue;
    data::Document doc;
    {
      // Rows are matched by the trimmed field equal to "T" and by `pick`. They are replaced by
      // record number, and the visit ends before the document is written.
      data::TableVisit t(rt, alias);
      t->setOrder(0);
      for (t->goTop(); !t->eof(); t->skip(1))
        if (trimmed(t->text(field)) == "T" && pick(*t)) doc.replace(alias, t->recno(), {{field, Value::text("P")}});
    }
    // A company with no matching rows is left out of `changed`.
    if (doc.empty()) continue;
    const common::Outcome w = common::Outcome::of(data::DocumentWriter(rt).write(doc));
    // A failed write marks the result failed but does not stop the walk. The next companies are
    // still reset.
    if (!w.ok()) {
      out.failed = true;
      out.message += "Azienda " + c.folder + ": " + w.message + "\xA7";
      continue;
    }
    out.changed.push_back(c.folder);
  }
  return out;
}

// The in-use notes come before the done message. `none` replaces the list of companies only when
// the year has no company folders.
void show(Runtime& rt, const ResetResult& r, const char* none) {
  if (!r.ok()) {
    common::tell(rt, r);
    return;
  }
  if (!r.message.empty()) common::tell(rt, common::Outcome::done(r.message));
  common::tell(rt, common::Outcome::done(r.anyCompany ? TaxFileRun::doneMessage(r.changed) : std::string(none)));
}

Value communicationsScreen(Runtime& rt, const char* field, const char* none) {
  PrivateScope scope(rt);
  // RESP is padded to 8 for the form. A non-text value after the form is passed on as a blank
  // person in charge.
  Value& who = scope.declare("RESP", Value::text(padRight(proposedResponsible(rt), 8)));
  if (!askForm(rt, "ivatel")) return Value::logical(false);
  show(rt, resetCommunications(rt, who.isText() ? trimmed(who.asText()) : "", field), none);
  return Value::logical(false);
}

Value fnPrg5742(Runtime& rt, Args&) {
  return communicationsScreen(rt, "PRONTA", "\xA7Nessuna azienda con Comunicazione Annuale IVA \xA7");
}

Value fnPrg5932(Runtime& rt, Args&) {
  return communicationsScreen(rt, "PRONTA_COR", "\xA7Nessuna azienda con Comunicazione operazioni rilevanti ai fini IVA\xA7");
}

Value fnPrg583(Runtime& rt, Args&) {
  PrivateScope scope(rt);
  Value& who = scope.declare("RESP", Value::text(padRight(proposedResponsible(rt), 8)));
  Value& due = scope.declare("SCADF24", Value::date(Date::today()));
  if (!askForm(rt, "f24setp")) return Value::logical(false);
  const ResetResult r = resetF24Forms(rt, who.isText() ? trimmed(who.asText()) : "", due.asDate());
  // A run that went through without changing any company gets its own message. Because of this,
  // `show` below is reached only after a failure or with companies changed, and its empty `none`
  // text is never shown.
  if (r.ok() && r.changed.empty()) {
    if (!r.message.empty()) common::tell(rt, common::Outcome::done(r.message));
    common::tell(rt, common::Outcome::done("\xA7Nessuna azienda con Deleghe F24 gi\xE0 trasmesse\xA7"));
    return Value::logical(false);
  }
  show(rt, r, "");
  return Value::logical(false);
}

}  // namespace

ResetResult resetCommunications(Runtime& rt, const std::string& responsible, const char* field) {
  // Every transmitted row is reset, whatever its other fields hold.
  return reset(rt, responsible, "tabe\xA7iva", "iva", field, [](dbf::WorkArea&) { return true; });
}

ResetResult resetF24Forms(Runtime& rt, const std::string& responsible, Date due) {
  return reset(rt, responsible, "tabe\xA7" "f24", "f24", "STATUS",
               [due](dbf::WorkArea& f) { return f.value("SCADENZA").asDate() == due; });
}

void registerStatusResets(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kPrg5742, fnPrg5742);
  f.add(names::kPrg5932, fnPrg5932);
  f.add(names::kPrg583, fnPrg583);
}

}  // namespace kob::taxfiles
