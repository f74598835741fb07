// The warehouse side of the month freeze.
#include "books/journal/warehouse_freeze_side.h"

#include "books/common/outcome_box.h"
#include "books/journal/journal_lent.h"
#include "books/journal/month_freeze.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::journal {
namespace {

// The month is removed through MonthFreeze::removeMonth only when `alias` can be visited, and the
// outcome is shown to the user.
void removeFrom(Runtime& rt, const char* alias, std::string_view month) {
  data::TableVisit t(rt, alias, data::TableVisit::Keep::selection);
  if (t) common::tell(rt, MonthFreeze::removeMonth(rt, month));
}

// Sets the month's flag in the CONG array to "N". "03" parses to 3 and sets items[2]. A missing
// array or an out-of-range month changes nothing.
void markOpen(Runtime& rt, std::string_view month) {
  Value* cong = rt.service<Variables>().find("CONG");
  const int m = std::atoi(std::string(month).c_str());
  if (ArrayData* a = cong ? cong->asArray() : nullptr; a && m >= 1 && static_cast<int>(a->items.size()) >= m)
    a->items[static_cast<size_t>(m - 1)] = Value::text("N");
}

}  // namespace

// The warehouse side is active when MAGA is true.
bool WarehouseFreezeSide::active(Runtime& rt) { return rt.service<Variables>().logical("MAGA"); }

// When the side is not active, no tables are named.
std::string WarehouseFreezeSide::tables(Runtime& rt) {
  return active(rt) ? "\xA7" "cam\xA7" "art\xA7" "ana\xA7mag\xA7*mrm\xA7*mrg" : "";
}

// When the side is not active, the journal's freeze goes on as if the warehouse had frozen.
bool WarehouseFreezeSide::freeze(Runtime& rt, std::string_view month) {
  if (!active(rt)) return true;
  const LentFunction& lent = rt.service<JournalLent>().warehouseFreeze;
  bool frozen = false;
  if (!lent) {
    forms::msgStop(rt, "Congelamento del magazzino: funzione non ancora disponibile.", common::kWarningTitle);
  } else {
    // `mrg` stays selected while the lent function freezes the month.
    data::TableVisit mrg(rt, "mrg", data::TableVisit::Keep::selection);
    const std::optional<Value> done = callLent(rt, lent, {Value::text(month), Value::logical(true)});
    // Only a logical true result counts as frozen. No result, or a result of another type, counts
    // as a failure.
    frozen = done && done->isLogical() && done->asLogical();
  }
  if (frozen) return true;
  // On failure, the month's progressives are removed and its flag is set back to open, so the
  // month does not stay frozen on one side only.
  removeFrom(rt, "prg", month);
  markOpen(rt, month);
  return false;
}

// Reopening a month removes its records from `mrg` and from `mrm`.
void WarehouseFreezeSide::open(Runtime& rt, std::string_view month) {
  if (!active(rt)) return;
  removeFrom(rt, "mrg", month);
  removeFrom(rt, "mrm", month);
}

}  // namespace kob::journal
