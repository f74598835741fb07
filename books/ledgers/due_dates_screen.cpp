// The due-date schedule on paper: SCADENZARIO.
#include "books/common/code_record.h"
#include "books/common/journal_row.h"
#include "books/common/year_folder.h"
#include "books/ledgers/due_dates.h"
#include "books/ledgers/run_settings.h"
#include "platform/core/text.h"
#include "platform/dbf/areas_closer.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_paths.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/report/report_functions.h"

namespace kob::ledgers {

using common::MovField;

namespace {

// The instalments written into `scd`, each a copy of its head row.
bool writeInstalments(dbf::WorkAreas& areas, dbf::WorkArea& scd, const DueSchedule& s) {
  // Each instalment's head row is found by the alias and record number stored in it. The head row
  // is either in `mov` or in `omov`. The function returns false at the first head row it cannot
  // reach or the first row it cannot append, and then skips the final commit.
  for (const DueInstalment& i : s.instalments) {
    dbf::WorkArea* from = areas.find(i.alias);
    if (!from || !from->goTo(i.recno) || !scd.append(false)) return false;
    // The whole head row is copied field by field, so the layout reads every journal field. The
    // four puts below then overwrite only the instalment's own figures.
    for (int f = 0; f < from->fieldCount(); ++f) scd.put(f, from->get(f));
    scd.put(MovField::kDueDate, Value::date(i.due));
    // The instalment's signed amount goes in the debit and the credit is zeroed. A credit-side
    // item therefore prints as a negative debit, not as a credit.
    scd.put(MovField::kDebit, Value::number(i.amount.amount(), 12, 2));
    scd.put(MovField::kCredit, Value::number(0, 12, 2));
    // The 3-character payment code goes into the counterpart field. The `tabe` relation below
    // looks up the "P" record by the first three characters of that field.
    scd.put(MovField::kCounterpart, Value::text(i.paymentCode));
  }
  return scd.commit();
}

void printSchedule(Runtime& rt, const std::string& party, const DueSchedule& s) {
  auto& areas = rt.service<dbf::WorkAreas>();
  // This opens a temporary table with the structure of `mov` under the alias "scd". If it cannot
  // be opened, nothing is printed.
  if (!data::getAreaAlias(rt, "mov", "scd", "", data::tempName(rt, "_tmp_xscade"), true, false)) return;
  dbf::WorkArea& scd = *areas.find("scd");
  const bool written = writeInstalments(areas, scd, s);
  // Order 0 keeps the rows in the order they were appended, which is the due-date order of the
  // schedule.
  scd.setOrder(0);
  // When the write fails, the print is skipped, but "scd" is still closed below.
  if (written) {
    // These relations let the layout read the payment description from `tabe` and the party's
    // record from `ana` for each row.
    scd.addRelation(areas.find("tabe")->number(), "'P' + Left(cparte, 3)");
    scd.addRelation(areas.find("ana")->number(), "contip + codice");
    (void)scd.goTop();
    areas.select(scd.number());
    PrivateScope scope(rt);
    const std::vector<std::string> name = common::codeRecordFields(rt, "A000", {"DESCR", "FILLER"}).value_or(
        std::vector<std::string>{"", ""});
    // The company name is A000's DESCR and FILLER joined by one space and trimmed. It is empty
    // when the record cannot be read.
    scope.declare("CAZIENDA", Value::text(trimmed(trimmed(name[0]) + " " + trimmed(name[1]))));
    // Only party "C" prints as customers; any other code prints as suppliers.
    scope.declare("CPARTY", Value::text(party == "C" ? "clienti" : "fornitori"));
    report::PrintRequest request;
    request.layout = "scaden";
    request.device = Value::text("*");
    request.message = "Scadenzario";
    (void)report::dataPrint(rt, request);
  }
  areas.close(scd.number());
}

}  // namespace

void dueDateScreen(Runtime& rt, const std::string& party) {
  auto& areas = rt.service<dbf::WorkAreas>();
  dbf::AreasCloser close{areas};
  const int year = yearBound(rt, false).year();
  const std::string previous = common::yearFolder(rt, year - 1);
  // If the shared tables cannot be opened, the screen does not open.
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7" "ana\xA7mov")) return;
  // The previous year's journal is opened as `omov` only when a folder exists for that year. Its
  // failure is ignored, because dueSchedule reads `omov` only when it is open.
  if (!previous.empty()) (void)data::getAreaAlias(rt, "mov", "omov", previous, "", false, false);
  PrivateScope scope(rt);
  Value& from = scope.declare("DADATA", Value::date(yearBound(rt, false)));
  // The defaults run from the start of the year to 31 December of the following year. The form
  // edits these privates in place, so each pass reads the user's dates.
  Value& to = scope.declare("ADATA", Value::date(Date::fromYmd(year + 1, 12, 31)));
  for (;;) {
    std::optional<Value> done = callIfRegistered(rt, forms::names::kDataEntry, {Value::text("fromdt")});
    // Any result other than a logical true, including no registered form, ends the screen.
    if (!done || !done->isLogical() || !done->asLogical()) return;
    const DueSchedule s = dueSchedule(rt, party, from.asDate(), to.asDate());
    if (!s.ok()) {
      // A refused schedule is shown, and the form is offered again without printing.
      forms::msgStop(rt, s.message);
      continue;
    }
    // Each item left out is reported, but the print still goes ahead for the rest.
    for (const std::string& stop : s.stops) forms::msgStop(rt, stop);
    if (s.instalments.empty()) {
      forms::msgInfo(rt, "\xA7Non trovato nessun documento\xA7" "che soddisfa le condizioni richieste\xA7");
      continue;
    }
    if (s.previousYearMissing)
      forms::msgExclamation(rt, "Non sono presenti gli archivi dell'esercizio precedente:\n\nle scadenze dei documenti con "
                                "data antecedente al " + std::to_string(year) +
                                "\nnon sono accurate poich\xE9 ricalcolate alla data di apertura.");
    printSchedule(rt, party, s);
  }
}

}  // namespace kob::ledgers
