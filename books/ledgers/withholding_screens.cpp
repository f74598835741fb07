// The withholding reports from their menu entries: PRG3732, STRIEPRITEN,
// PRG3734 and PRG3736.
#include "books/common/code_record.h"
#include "books/ledgers/row_print.h"
#include "books/ledgers/run_settings.h"
#include "books/ledgers/withholding_reports.h"
#include "platform/core/text.h"
#include "platform/dbf/areas_closer.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/message/alert.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::ledgers {
namespace {

constexpr const char* kNoRows = "\xA7Non trovati movimenti\xA7\xA7nel periodo specificato\xA7";
constexpr const char* kNoWithholdings = "\xA7Non trovati movimenti relativi a ritenute.\xA7";
// The tables the period screens and the summary open before their form runs.
constexpr const char* kTables = "semnet\xA7tabe\xA7pdc\xA7" "ana\xA7mov";

// A code record's field, trimmed; "" when the record is missing.
std::string setting(Runtime& rt, const char* code, const char* field = "DESCR") {
  return trimmed(common::codeRecordField(rt, code, field).value_or(""));
}

// The period form "dadtadt" until Esc; `run` gets each period chosen.
template <class Run>
void periodLoop(Runtime& rt, Run run) {
  // Returns without showing the form when the tables cannot be opened.
  if (!data::netAprFile(rt, kTables)) return;
  dbf::AreasCloser close{rt.service<dbf::WorkAreas>()};
  PrivateScope scope(rt);
  // The form edits these private variables, which start at the year's bounds; the references read
  // the dates again after each entry.
  Value& from = scope.declare("DADATA", Value::date(yearBound(rt, false)));
  Value& to = scope.declare("ADATA", Value::date(yearBound(rt, true)));
  while (dataEntry(rt, "dadtadt")) run(from.asDate(), to.asDate());
}

void printCertificates(Runtime& rt, std::vector<Value> lines, int year) {
  RowPrint p{"crtrtn", "Certificazioni ritenute"};
  // The print gets the year as a four-digit number plus four texts taken from code records.
  p.privates = {{"NANNO", Value::number(year, 4, 0)},
                {"CINDIRIZZO", Value::text(setting(rt, "A001"))},
                {"CPIVA", Value::text(setting(rt, "A002"))},
                {"CFIRMA1", Value::text(setting(rt, "A051"))},
                {"CFIRMA2", Value::text(setting(rt, "A052"))}};
  printRows(rt, std::move(lines), p);
}

}  // namespace

void periodicScreen(Runtime& rt) {
  periodLoop(rt, [&](Date from, Date to) {
    std::vector<Value> lines = periodicLines(rt, paidWithholdings(rt, from, to));
    // An empty selection shows a message, and the loop asks for a new period.
    if (lines.empty()) return (void)forms::msgInfo(rt, kNoRows);
    printRows(rt, std::move(lines), {"sritpn", "Versamenti ritenute"});
  });
}

void irapScreen(Runtime& rt) {
  periodLoop(rt, [&](Date from, Date to) {
    std::vector<Value> lines = irapLines(rt, from, to);
    if (lines.empty()) return (void)forms::msgInfo(rt, kNoRows);
    printRows(rt, std::move(lines), {"svirap", "Versamenti IRAP"});
  });
}

void summaryScreen(Runtime& rt, char side) {
  if (!data::netAprFile(rt, kTables)) return;
  dbf::AreasCloser close{rt.service<dbf::WorkAreas>()};
  PrivateScope scope(rt);
  Value& from = scope.declare("DADATA", Value::date(yearBound(rt, false)));
  Value& to = scope.declare("ADATA", Value::date(yearBound(rt, true)));
  Value& paid = scope.declare("SOLOPAG", Value::text("S"));
  while (dataEntry(rt, "ctrrtn")) {
    // Only "S" in SOLOPAG restricts the summary to payments.
    SummaryRequest r{side, from.asDate(), to.asDate(), paid.textCopy() == "S"};
    std::vector<Value> lines = summaryLines(rt, r);
    if (lines.empty()) {
      forms::msgInfo(rt, kNoRows);
      continue;
    }
    printRows(rt, std::move(lines), {"ctrrtn", "Riepilogo ritenute"});
  }
}

void certificateScreen(Runtime& rt) {
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7" "com\xA7pdc\xA7" "ana\xA7mov")) return;
  dbf::AreasCloser close{rt.service<dbf::WorkAreas>()};
  if (!forms::msgYesNo(rt, "\xA7\xA7" "Confermi la preparazione delle certificazioni?")) return;
  const int year = yearBound(rt, false).year();
  // All certificates are built first, so the screen can stop early when the year has no
  // withholdings at all.
  std::vector<Value> all = certificateLines(rt, year);
  if (all.empty()) return (void)forms::msgInfo(rt, kNoWithholdings);
  const int choice =
      forms::Alert(rt, {"\xA7    Selezionare il tipo di stampa richiesto   \xA7", {" Singolo certificato ", " Tutti i fornitori "}})
          .run();
  // Only the second button prints every supplier; any other result goes on to asking for one
  // supplier's code.
  if (choice == 2) return printCertificates(rt, std::move(all), year);
  PrivateScope scope(rt);
  // Six blanks as the default, matching the width of a supplier code.
  Value& code = scope.declare("CODFOR", Value::text(std::string(6, ' ')));
  while (dataEntry(rt, "rtnfrn")) {
    // Each code entered rebuilds the lines for that one supplier; the loop ends when the form is
    // left.
    std::vector<Value> lines = certificateLines(rt, year, code.textCopy());
    if (lines.empty()) {
      forms::msgInfo(rt, "\xA7" "Fornitore senza movimenti\xA7");
      continue;
    }
    printCertificates(rt, std::move(lines), year);
  }
}

}  // namespace kob::ledgers
