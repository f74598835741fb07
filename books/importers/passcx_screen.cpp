// PASSCX: right 1; the folder of the exports from the file chosen (either
// of the two); the tables; both files read and checked under the wait
// window; the summary and the question; the writes; the counts and the log.
#include "books/importers/passcx_screen.h"

#include "books/importers/book_and_journal.h"
#include "books/importers/import_access.h"
#include "books/importers/import_screen.h"
#include "books/importers/importers_names.h"
#include "books/importers/passcx_accounts.h"
#include "books/importers/passcx_import.h"
#include "platform/dbf/work_areas.h"
#include "vorlan/data/table_open.h"

namespace kob::importers::passcx {

namespace {

void run(Runtime& rt, const ImportContext& ctx, const std::string& folder) {
  Result<PassPlan> plan;
  {
    ImportWait wait(rt);
    plan = planPass(ctx, folder + kAddressBookFile, folder + kJournalFile);
  }
  if (!tellRefusal(rt, plan)) return;
  const AddressBookPlan& book = plan.value.book;
  const bool adds = !book.parties.empty() || !book.accounts.empty();
  if (!confirmBookAndPlan(rt, bookSummary(book), adds, plan.value.journal.plan)) return;
  PassCounts counts;
  {
    ImportWait wait(rt);
    counts = writePass(ctx, plan.value);
  }
  std::vector<RefusedLine> noted = book.refused;
  noted.insert(noted.end(), book.notes.begin(), book.notes.end());
  noted.insert(noted.end(), plan.value.journal.suspense.begin(), plan.value.journal.suspense.end());
  tellBookAndCounts(rt, std::string(names::kPassCx), counts.book, counts.journal, noted);
}

Value fnPassCx(Runtime& rt, Args&) {
  const ImportContext ctx = sessionContext(rt);
  if (!tellRefusal(rt, checkImportAccess(ctx, ""))) return Value::nil();
  const std::optional<std::string> chosen = chooseImportFile(rt, "asc");
  if (!chosen) return Value::nil();
  const std::string folder = chosen->substr(0, chosen->rfind('/') + 1);
  auto& areas = rt.service<dbf::WorkAreas>();
  if (data::netAprFile(rt, "semnet\xA7tabe\xA7pdc\xA7mov\xA7" "ana")) run(rt, ctx, folder);
  areas.closeAll();
  return Value::nil();
}

// CXTIPCONTO(text, customers' master, suppliers' master): "C", "F" or "G".
Value fnCxTipConto(Runtime&, Args& a) {
  const std::string text(a[0].isText() ? a[0].asText() : "");
  const std::string customers(a[1].isText() ? a[1].asText() : kCustomersMaster);
  const std::string suppliers(a[2].isText() ? a[2].asText() : kSuppliersMaster);
  return Value::text(common::fieldText(accountKind(text, customers, suppliers)));
}

}  // namespace

void registerPassCx(Runtime& rt) {
  rt.functions().add(names::kPassCx, fnPassCx);
  rt.functions().add(names::kCxTipConto, fnCxTipConto);
}

}  // namespace kob::importers::passcx
