// KOB_AMMCIV: the depreciation run and its journal documents.
#include "books/assets/run_screen.h"

#include <string>
#include <vector>

#include "books/assets/asset_data.h"
#include "books/assets/depreciation_run.h"
#include "books/assets/quota_rule.h"
#include "books/assets/za_documents.h"
#include "books/common/code_record.h"
#include "books/common/outcome_box.h"
#include "books/journal/document_types.h"
#include "books/journal/journal_gateway.h"
#include "books/journal/journal_save.h"
#include "books/masterdata/masterdata_names.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/forms/message/wait_window.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::assets {

namespace {

constexpr const char* kTransitMissing =
    "Impossibile generare scritture di ammortamento:\n\nvalorizzare il codice conto automatico\n\nBENI STRUMENTALI";

// Closes every table however the run ends.
class ClosedAtEnd {
 public:
  explicit ClosedAtEnd(Runtime& rt) : rt_(rt) {}
  // All work areas are closed on every return from runDepreciation.
  ~ClosedAtEnd() { rt_.service<dbf::WorkAreas>().closeAll(); }
  ClosedAtEnd(const ClosedAtEnd&) = delete;
  ClosedAtEnd& operator=(const ClosedAtEnd&) = delete;

 private:
  Runtime& rt_;
};

// The date of form "datamm"; nothing after Esc.
std::optional<Date> askDate(Runtime& rt, Date proposed) {
  std::optional<forms::FormSpec> form = rt.service<forms::FormCatalog>().find(rt, "datamm");
  if (!form) {
    forms::msgStop(rt, "Maschera della data di ammortamento non disponibile.", common::kErrorTitle);
    return std::nullopt;
  }
  // DAMM exists only for the form's lifetime and starts at the proposed date.
  PrivateScope scope(rt);
  Value& damm = scope.declare("DAMM", Value::date(proposed));
  if (!forms::dataEntry(rt, *form)) return std::nullopt;
  // A cancelled entry or a non-date DAMM gives nothing.
  return damm.isDate() ? std::optional<Date>(damm.asDate()) : std::nullopt;
}

bool computeQuotas(Runtime& rt, const RunDate& when) {
  common::Outcome out;
  {
    // The wait window is scoped so it closes before tell shows the outcome.
    forms::WaitWindow wait(rt, "\xA7\xA7" "Attendere prego....\xA7\xA7" "Calcolo ammortamenti in corso\xA7\xA7");
    out = DepreciationRun::run(rt, when);
  }
  return common::tell(rt, out);
}

void writeDocuments(Runtime& rt, const RunDate& when, const std::string& transit) {
  // `mov` and `prg` must open, since the write touches the journal and the frozen progressives.
  if (!data::netAprFile(rt, "mov\xA7prg")) return;
  const std::vector<uint32_t> old = ZaDocuments::storedRows(rt);
  // The question is asked only when rows of an earlier run exist. Answering no stops the run.
  if (!old.empty() && !forms::msgNoYes(rt, "Scritture di ammortamento gi\xE0 presenti.\n\nSovrascrivere?")) return;
  // An empty result means the function is not registered. A false result means its own messages
  // have already been shown.
  const std::optional<Value> type = callIfRegistered(
      rt, masterdata::names::kTestaCausale, {Value::text(kZaType), Value::text("ASSESTAMENTO AUTOMATICO")});
  if (!type) {
    forms::msgStop(rt, "Tipi di documento: funzione non ancora disponibile.", common::kErrorTitle);
    return;
  }
  if (!type->isLogical() || !type->asLogical()) return;  // the lock helpers have told why
  const ZaEntries entries = ZaDocuments::plan(rt, when, transit, journal::JournalSave::user(rt));
  // A problem found by plan reaches the user here, through write's refusal.
  if (!common::tell(rt, ZaDocuments::write(rt, entries, old))) return;
  // yearQuotas is false when `sfa` has no record at all for the year.
  if (!entries.yearQuotas) forms::msgInfo(rt, "Non trovati ammortamenti nell'esercizio corrente");
}

}  // namespace

void runDepreciation(Runtime& rt, std::optional<Date> given) {
  ClosedAtEnd closed(rt);
  // Nothing is opened if any table fails, and ClosedAtEnd still closes whatever was opened.
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7mov\xA7*sfa\xA7*csp")) return;
  // A closed year keeps its quotas as well as its documents.
  if (journal::JournalGateway::yearClosed(rt)) {
    forms::msgStop(rt, journal::JournalGateway::closedYearText(journal::DocumentTypes::currentYear(rt)),
                   common::kErrorTitle);
    return;
  }
  if (definitiveYear(rt)) {
    forms::msgStop(rt, "Ammortamento definitivo gi\xE0 effettuato");
    return;
  }
  const std::string transit = journal::DocumentTypes::autoAccount(rt, kTransitAccount, false);
  // Without the transit account the transfer rows would have no credit account.
  if (trimmed(transit).empty()) {
    forms::msgStop(rt, kTransitMissing, common::kErrorTitle);
    return;
  }
  RunDate when;
  when.year = journal::DocumentTypes::currentYear(rt);
  when.date = given ? *given : journal::DocumentTypes::yearEnd(rt);
  // Y is taken from the proposed date before the form is shown. A date chosen in the form changes
  // DAMM but not Y.
  when.yearLength = dayOfYear(when.date);
  if (!given) {
    const std::optional<Date> chosen = askDate(rt, when.date);
    if (!chosen) return;
    when.date = *chosen;
  }
  // A refused or failed run writes no documents.
  if (!computeQuotas(rt, when)) return;
  if (!forms::msgNoYes(rt, "Genero le scritture di ammortamento?")) return;
  writeDocuments(rt, when, transit);
}

}  // namespace kob::assets
