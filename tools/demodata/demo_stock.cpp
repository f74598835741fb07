// The stock situation of the demo company.
#include "tools/demodata/demo_stock.h"

#include "books/journal/month_freeze.h"
#include "books/stock/situation.h"
#include "tools/demodata/demo_company_scope.h"
#include "vorlan/data/table_open.h"

namespace kob::demodata {

bool DemoStock::add(Runtime& rt, std::string_view year, std::vector<std::string>& report) {
  const std::string what = "Situazione di magazzino dell'azienda " + std::string(company::PilotDemo::kCode);
  DemoCompanyScope scope(rt, year);
  if (!data::netAprFile(rt, stock::kSituationTables)) {
    report.push_back(what + ": archivi non aperti");
    return false;
  }
  const int y = std::stoi(std::string(year));
  const std::string flags = journal::MonthFreeze::flags(rt).value_or(journal::MonthFreeze::kOpenFlags);
  const stock::SituationOutcome out =
      stock::StockSituation::build(rt, Date::fromYmd(y, 1, 1), Date::fromYmd(y, 12, 31), flags);
  // A warehouse whose rows do not square is a fact of the demo data, told
  // in the report, not a failure of the tool.
  if (out.unbalanced) {
    report.push_back(what + ": non quadra");
    return true;
  }
  report.push_back(what + (out.ok() ? ": calcolata" : ": " + out.message));
  return out.ok();
}

}  // namespace kob::demodata
