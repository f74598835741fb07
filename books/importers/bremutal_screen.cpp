// BREMUTAL: the question on the files, the client and the right, the spool
// folder of the installation's settings, the tables, both files read and
// checked under the wait window, the summary and the question, the writes,
// the counts and the log.
#include "books/importers/bremutal_screen.h"

#include "books/importers/book_and_journal.h"
#include "books/importers/bremutal_import.h"
#include "books/importers/import_access.h"
#include "books/importers/import_screen.h"
#include "books/importers/importers_names.h"
#include "platform/dbf/work_areas.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::importers::bremutal {

namespace {

void run(Runtime& rt, const ImportContext& ctx, const std::string& folder) {
  Result<BremutalPlan> plan;
  {
    ImportWait wait(rt);
    plan = planBremutal(ctx, folder);
  }
  if (!tellRefusal(rt, plan)) return;
  const PartyPlan& book = plan.value.book;
  if (!confirmBookAndPlan(rt, bookSummary(book), !book.parties.empty(), plan.value.purchases)) return;
  BremutalCounts counts;
  {
    ImportWait wait(rt);
    counts = writeBremutal(ctx, plan.value);
  }
  tellBookAndCounts(rt, std::string(names::kBremutal), counts.book, counts.purchases, book.refused);
}

Value fnBremutal(Runtime& rt, Args&) {
  if (!forms::msgYesNo(rt, "Confermi la presenza dei file\xA7" "ana.txt e mov.txt\xA7nella cartella spool locale?"))
    return Value::nil();
  const ImportContext ctx = sessionContext(rt);
  if (!tellRefusal(rt, checkImportAccess(ctx, kClient))) return Value::nil();
  const std::optional<std::string> folder = settingsFile(rt, kSpoolSetting);
  if (!folder) return Value::nil();
  auto& areas = rt.service<dbf::WorkAreas>();
  if (data::netAprFile(rt, "semnet\xA7tabe\xA7" "com\xA7mov\xA7" "ana")) run(rt, ctx, *folder);
  areas.closeAll();
  return Value::nil();
}

}  // namespace

void registerBremutal(Runtime& rt) { rt.functions().add(names::kBremutal, fnBremutal); }

}  // namespace kob::importers::bremutal
