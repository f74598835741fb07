// The demo company's closed previous year and the opening of the year.
#include "tools/demodata/demo_yearend.h"

#include "books/balance/balance_module.h"
#include "books/company/pilot/pilot_demo.h"
#include "books/journal/document_types.h"
#include "books/journal/month_freeze.h"
#include "books/yearend/adjusting.h"
#include "books/yearend/closing.h"
#include "books/yearend/opening.h"
#include "books/yearend/yearend_module.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "tools/demodata/demo_company_scope.h"
#include "tools/demodata/demo_invoices.h"
#include "tools/demodata/demo_journal.h"
#include "tools/demodata/demo_parties.h"
#include "tools/demodata/demo_payments.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"

namespace kob::demodata {
namespace {

// Prefix of every report line of this file.
const std::string kCompany = std::string("Chiusura e apertura dell'azienda ") + company::PilotDemo::kCode + ": ";

// A confirmation that says yes to any question, so the year-end routines never stop to ask.
common::Confirm yes() {
  return [](const std::string&) { return true; };
}

// Whether the open `mov` holds a document of `type`.
bool hasType(Runtime& rt, const char* type) {
  // A linear scan of `mov` from the top; false when the table cannot be visited.
  data::TableVisit mov(rt, "mov");
  if (!mov) return false;
  for (mov->goTop(); !mov->eof(); mov->skip(1))
    if (mov->text("CAUS") == type) return true;
  return false;
}

// Opens `mov` only for the look-up, then closes every work area, so the caller's next step starts
// with none open. Callers take a "BC" document as a closed year and a "BA" document as an opened
// one.
bool opened(Runtime& rt, const char* type) {
  if (!data::netAprFile(rt, "mov")) return false;
  const bool found = hasType(rt, type);
  rt.service<dbf::WorkAreas>().closeAll();
  return found;
}

// Every month of the open year frozen by the freeze itself, then its flags
// set in "G000".
bool freezeYear(Runtime& rt) {
  // `tabe` must be the selected area for ensureFlags, and `prg` for each freezeMonth, which gets
  // the months "01" to "12".
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7pdc\xA7mov\xA7*prg")) return false;
  auto& areas = rt.service<dbf::WorkAreas>();
  dbf::WorkArea* tabe = data::openArea(rt, "tabe");
  dbf::WorkArea* prg = data::openArea(rt, "prg");
  if (!tabe || !prg) return false;
  areas.select(tabe->number());
  if (!journal::MonthFreeze::ensureFlags(rt)) return false;
  for (int m = 1; m <= 12; ++m) {
    areas.select(prg->number());
    if (!journal::MonthFreeze::freezeMonth(rt, zeroPadded(m, 2), false)) return false;
  }
  areas.select(tabe->number());
  // The current `tabe` record is locked before it is written; a failed flag check or lock returns
  // false with the areas left open.
  if (!journal::MonthFreeze::ensureFlags(rt) || !tabe->lockRecord(tabe->recno(), false)) return false;
  // DESCR is padded to 30 so the replace always has 12 characters to overwrite with 'S'.
  std::string descr = padRight(tabe->text("DESCR"), 30);
  descr.replace(0, 12, "SSSSSSSSSSSS");
  // fieldPos counts from 1 and put takes a 0-based index, hence the minus one.
  tabe->put(tabe->fieldPos("DESCR") - 1, Value::text(descr));
  const bool written = tabe->commit();
  // The record is unlocked and the areas closed even when the commit fails; the commit's result is
  // what gets returned.
  tabe->unlock(0);
  areas.closeAll();
  return written;
}

// The previous year: result, freeze, closing.
bool closePrevious(Runtime& rt, const std::string& prev, std::vector<std::string>& report) {
  // Works on the previous year; any "BC" document means it is already closed, and that counts as
  // success.
  DemoCompanyScope scope(rt, prev);
  if (opened(rt, "BC")) {
    report.push_back(kCompany + "anno " + prev + " gi\xE0 chiuso");
    return true;
  }
  // The year-end date is read once, before any step runs; the lambdas capture it by reference.
  const Date end = journal::DocumentTypes::yearEnd(rt);
  // Result, freeze and closing run in this order. Work areas are closed after each step, and the
  // first failure is reported under its name and stops the rest.
  const std::pair<const char*, std::function<common::Outcome()>> steps[] = {
      {"utile/perdita", [&] { return yearend::Adjusting(rt, end, yes()).result(); }},
      {"congelamento", [&] {
         return freezeYear(rt) ? common::Outcome::done() : common::Outcome::refused("mesi non congelati");
       }},
      {"chiusura", [&] { return yearend::Closing(rt, false).run([](const std::string&, bool) { return true; }); }},
  };
  for (const auto& [name, step] : steps) {
    common::Outcome out = step();
    rt.service<dbf::WorkAreas>().closeAll();
    if (!out.ok()) {
      report.push_back(kCompany + name + " dell'anno " + prev + " non eseguita: " + out.message);
      return false;
    }
  }
  report.push_back(kCompany + "anno " + prev + " chiuso");
  return true;
}

bool openYear(Runtime& rt, std::string_view year, std::vector<std::string>& report) {
  DemoCompanyScope scope(rt, year);
  if (opened(rt, "BA")) {
    report.push_back(kCompany + "anno " + std::string(year) + " gi\xE0 aperto");
    return true;
  }
  std::string orphans;
  // Opening fills `orphans` with a report name, which is added to the line only when it is
  // non-empty.
  common::Outcome out = yearend::Opening(rt, yes()).run(&orphans);
  rt.service<dbf::WorkAreas>().closeAll();
  if (!out.ok()) {
    report.push_back(kCompany + "apertura dell'anno " + std::string(year) + " non eseguita: " + out.message);
    return false;
  }
  report.push_back(kCompany + "anno " + std::string(year) + " aperto" + (orphans.empty() ? "" : ", rapporto " + orphans));
  return true;
}

}  // namespace

// The balance and year-end modules are registered, then the year before `year` is built (e.g.
// "2026" gives "2025"). That year is prepared through the same chain main runs, then closed, and
// `year` is opened from it. The first step to fail stops the rest.
bool DemoYearEnd::add(Runtime& rt, std::string_view year, std::vector<std::string>& report) {
  balance::registerBalance(rt);
  yearend::registerYearEnd(rt);
  const std::string prev = std::to_string(std::stoi(std::string(year)) - 1);
  return company::PilotDemo::prepare(rt, prev, report) && DemoParties::add(rt, prev, report) &&
         DemoJournal::add(rt, prev, report) && DemoInvoices::add(rt, prev, "", report) &&
         DemoPayments::add(rt, prev, report) && closePrevious(rt, prev, report) && openYear(rt, year, report);
}

}  // namespace kob::demodata
