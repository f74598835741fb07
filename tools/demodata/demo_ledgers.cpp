// The demo company's journal book counter and payment re-link.
#include "tools/demodata/demo_ledgers.h"

#include "books/company/pilot/pilot_demo.h"
#include "books/ledgers/journal_book.h"
#include "books/ledgers/payment_relink.h"
#include "platform/dbf/work_areas.h"
#include "tools/demodata/demo_company_scope.h"
#include "vorlan/data/table_open.h"

namespace kob::demodata {
namespace {

// Page stored as the last one printed on the journal book.
constexpr int kLastPage = 120;

}  // namespace

bool DemoLedgers::add(Runtime& rt, std::string_view year, std::vector<std::string>& report) {
  const std::string what = "Libro giornale e pagamenti dell'azienda " + std::string(company::PilotDemo::kCode);
  DemoCompanyScope scope(rt, year);
  if (!data::netAprFile(rt, "semnet\xA7tabe")) {
    report.push_back(what + ": archivi non aperti");
    return false;
  }
  // A failure to store the page is reported with the book's own message and stops before the
  // re-link.
  if (const common::Outcome out = ledgers::storeLastPage(rt, kLastPage); !out.ok()) {
    report.push_back(what + ": ultima pagina non memorizzata: " + out.message);
    return false;
  }
  // All work areas are closed first, so `relinkPayments` starts with none open.
  rt.service<dbf::WorkAreas>().closeAll();
  const ledgers::RelinkOutcome relinked = ledgers::relinkPayments(rt);
  if (!relinked.ok()) {
    report.push_back(what + ": pagamenti non ricollegati: " + relinked.message);
    return false;
  }
  // The report gives the stored page and how many payments the re-link connected.
  report.push_back(what + ": ultima pagina stampata " + std::to_string(kLastPage) + ", " +
                   std::to_string(relinked.relinked) + " pagamenti ricollegati");
  return true;
}

}  // namespace kob::demodata
