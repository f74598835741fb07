// The history of an account over several years.
#include "books/ledgers/ledger_history.h"

#include "books/common/journal_row.h"
#include "books/common/year_folder.h"
#include "books/ledgers/ledger.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_paths.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::ledgers {

using common::MovField;

using common::RowLetter;
using common::yearFolder;

bool historyLedger(Runtime& rt, const HistoryRequest& r) {
  auto& areas = rt.service<dbf::WorkAreas>();
  const std::string account = Ledger::normalise(r.account);
  // Every year's folder is checked before the journal is closed, so a missing year is reported
  // while everything is still open.
  for (int y = r.fromYear; y <= r.toYear; ++y)
    if (yearFolder(rt, y).empty()) {
      forms::msgStop(rt, "Archivi dell'esercizio " + std::to_string(y) + " non trovati.", "ATTENZIONE");
      return false;
    }
  // Closing the real journal frees the alias "mov" for the copy, which is the table Ledger::run
  // then walks.
  if (dbf::WorkArea* m = areas.find("mov")) areas.close(m->number());
  const std::string copyPath = data::tempName(rt, "_tmp_msto");
  if (!data::getAreaAlias(rt, "mov", "mov", "", copyPath, true, false)) {
    (void)data::getArea(rt, "mov", false, false);
    return false;
  }
  dbf::WorkArea* copy = areas.find("mov");
  bool ok = true;
  for (int y = r.fromYear; y <= r.toYear && ok; ++y) {
    if (!data::getAreaAlias(rt, "mov", "omov", yearFolder(rt, y), "", false, false)) {
      forms::msgStop(rt, "Archivio movimenti dell'esercizio " + std::to_string(y) + " non aperto.", "ERRORE");
      ok = false;
      break;
    }
    dbf::WorkArea* year = areas.find("omov");
    year->setOrder(2);
    for ((void)year->seek(Value::text(account), true, false);
         !year->eof() && year->text(MovField::kKind) + year->text(MovField::kCode) == account; year->skip(1)) {
      // Open-item rows and class "S" rows are not copied.
      if (common::rowLetterAt(*year) == RowLetter::OpenItem || year->text(MovField::kClass) == "S") continue;
      if (!copy->append(false)) {
        ok = false;
        break;
      }
      // Fields are copied by index, so the copy is assumed to share the journal's structure.
      for (int i = 0; i < year->fieldCount(); ++i) copy->put(i, year->get(i));
    }
    areas.close(year->number());
  }
  ok = ok && copy->commit();
  if (ok) {
    PrivateScope scope(rt);
    const Date to = Date::fromYmd(r.toYear, 12, 31);
    // Ledger::run keeps this ADATA, so the walk ends at 31 December of the last year.
    scope.declare("ADATA", Value::date(to));
    LedgerRequest one;
    one.account = account;
    one.sub = r.sub;
    one.from = Date::fromYmd(r.fromYear, 1, 1);
    one.to = to;
    one.device = r.device;
    one.print = r.print;
    ok = Ledger(rt).run(one);
  }
  // The copy is closed and the real journal reopened, whatever the outcome.
  areas.close(copy->number());
  if (!data::getArea(rt, "mov", false, false)) return false;
  return ok;
}

}  // namespace kob::ledgers
