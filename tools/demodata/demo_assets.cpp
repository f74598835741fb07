// The demo company's fixed assets and their year's depreciation.
#include "tools/demodata/demo_assets.h"

#include "books/assets/asset_data.h"
#include "books/assets/asset_save.h"
#include "books/assets/depreciation_run.h"
#include "books/assets/quota_rule.h"
#include "books/assets/za_documents.h"
#include "books/company/pilot/pilot_demo.h"
#include "books/journal/document_types.h"
#include "books/masterdata/codes_documents.h"
#include "platform/core/cents.h"
#include "platform/core/text.h"
#include "tools/demodata/demo_company_scope.h"
#include "vorlan/data/document.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"

namespace kob::demodata {
namespace {

// yearsBefore, month and day place the purchase that many years before the run year, and that date
// fills both the protocol date and the start of depreciation. fund is what was depreciated before
// the run year; saveAssets also stores it as the previous year's quota when yearsBefore is above
// 0.
struct DemoAsset {
  const char* code;
  const char* name;
  const char* category;
  double cost;
  int yearsBefore, month, day;  // protocol and entry into service
  double fund;                  // depreciated before the year
  // Written to CALCAMM as a one-letter text; only the compressor, bought in the run year, uses
  // 'P'.
  char type = 'S';
  // nullptr makes the asset's own code its inventory number; 000006 instead shares 000005's number
  // as sub-item 002.
  const char* inventory = nullptr;
  const char* sub = "001";
  // Above 0, the last day of this month of the run year becomes DATFIN, so 000004 ends on 31 May;
  // 0 leaves DATFIN empty.
  int disposalMonth = 0;        // disposed in the year on its last day
};

// Equipment 15 %, furniture 12 %, office machines 20 % (pilot categories).
const DemoAsset kAssets[] = {
    {"000001", "SCAFFALATURA METALLICA", "004", 4800, 3, 3, 15, 1800},
    {"000002", "TRAPANO A COLONNA", "004", 1250, 2, 6, 1, 280},
    {"000003", "COMPRESSORE D'ARIA", "004", 2100, 0, 2, 10, 0, 'P'},
    {"000004", "CARRELLO ELEVATORE", "004", 9800, 4, 9, 20, 5500, 'S', nullptr, "001", 5},
    {"000005", "SCRIVANIA DIREZIONALE", "005", 1900, 3, 1, 10, 684},
    {"000006", "CASSETTIERA SCRIVANIA DIREZIONALE", "005", 450, 3, 1, 10, 162, 'S', "000005", "002"},
    {"000007", "ARMADIO ARCHIVIO", "005", 780, 1, 11, 5, 14.36},
    {"000008", "SEDIE UFFICIO", "005", 1320, 0, 3, 1, 0},
    {"000009", "PERSONAL COMPUTER", "006", 1450, 2, 4, 12, 500},
    {"000010", "STAMPANTE LASER", "006", 620, 1, 7, 1, 62.50},
    {"000011", "SERVER DI RETE", "006", 3900, 0, 1, 20, 0},
    {"000012", "NOTEBOOK", "006", 1100, 0, 9, 15, 0},
};

// The day before the 1st of the next month: for month 5, 1 June minus one day gives 31 May.
Date lastDayOf(int year, int month) { return Date::fromYmd(year, month + 1, 1).plusDays(-1); }

// The code doubles as the protocol number, and the cost fills both the historical value and the
// depreciable value. Tax deductibility is 100 with 2 decimals, and the supplier code is fixed for
// every asset.
data::FieldValues assetFields(const DemoAsset& a, int year) {
  const Date bought = Date::fromYmd(year - a.yearsBefore, a.month, a.day);
  const Value cost = assets::amountValue(Cents::of(a.cost));
  return {{"CODICE", Value::text(a.code)},
          {"DENOMI", Value::text(a.name)},
          {"INVENT", Value::text(a.inventory ? a.inventory : a.code)},
          {"SUBINV", Value::text(a.sub)},
          {"CATEGO", Value::text(a.category)},
          {"NUMPROT", Value::text(a.code)},
          {"DATAPROT", Value::date(bought)},
          {"CODFOR", Value::text("000003")},
          {"STORICO", cost},
          {"DEDFIS", Value::number(100, 6, 2)},
          {"VALAMM", cost},
          {"FONDINI", assets::amountValue(Cents::of(a.fund))},
          {"DATINI", Value::date(bought)},
          {"DATFIN", Value::date(a.disposalMonth > 0 ? lastDayOf(year, a.disposalMonth) : Date())},
          {"CALCAMM", Value::text(std::string(1, a.type))}};
}

// All twelve records go in one document with a single write. Each asset bought in an earlier year
// then gets its fund saved as the previous quota. Once any step fails, the remaining assets are
// skipped and that failure is returned.
common::Outcome saveAssets(Runtime& rt, int year) {
  data::Document doc;
  for (const DemoAsset& a : kAssets) doc.append("csp", assetFields(a, year));
  common::Outcome out = common::Outcome::of(data::DocumentWriter(rt).write(doc));
  for (const DemoAsset& a : kAssets) {
    if (!out.ok() || a.yearsBefore == 0) continue;
    const Date bought = Date::fromYmd(year - a.yearsBefore, a.month, a.day);
    out = assets::savePreviousQuota(rt, {a.code, year, bought, bought, Cents::of(a.fund), std::nullopt});
  }
  return out;
}

// yearLength is the day number of 31 December: 365, or 366 in a leap year. The depreciation is
// computed first. The ZA entries are then planned, and a missing document type or a planning
// problem refuses before any ZA document is written.
common::Outcome bookDepreciation(Runtime& rt, int year) {
  assets::RunDate when;
  when.year = year;
  when.date = Date::fromYmd(year, 12, 31);
  when.yearLength = assets::dayOfYear(when.date);
  common::Outcome out = assets::DepreciationRun::run(rt, when);
  if (!out.ok()) return out;
  if (!masterdata::testaCausale(rt, assets::kZaType, "ASSESTAMENTO AUTOMATICO"))
    return common::Outcome::refused("Tipo di documento ZA non disponibile.");
  const std::string transit = journal::DocumentTypes::autoAccount(rt, assets::kTransitAccount, false);
  const assets::ZaEntries entries = assets::ZaDocuments::plan(rt, when, transit, "");
  if (!entries.problem.empty()) return common::Outcome::refused(entries.problem);
  return assets::ZaDocuments::write(rt, entries, assets::ZaDocuments::storedRows(rt));
}

}  // namespace

// The scope switches to the demo company for the whole call. Any record already in csp leaves the
// company untouched and still returns true. Depreciation is booked only when the assets were
// saved, and the report gets one line in every case.
bool DemoAssets::add(Runtime& rt, std::string_view year, std::vector<std::string>& report) {
  const std::string what = "Cespiti dell'azienda " + std::string(company::PilotDemo::kCode);
  DemoCompanyScope scope(rt, year);
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7pdc\xA7" "ana\xA7sfa\xA7" "csp\xA7mov")) {
    report.push_back(what + ": archivi non aperti");
    return false;
  }
  dbf::WorkArea* csp = data::openArea(rt, "csp");
  if (csp && csp->table().recCount() > 0) {
    report.push_back(what + ": gi\xE0 presenti");
    return true;
  }
  // std::stoi throws std::invalid_argument when year does not start with a number.
  const int y = std::stoi(std::string(year));
  common::Outcome out = saveAssets(rt, y);
  if (out.ok()) out = bookDepreciation(rt, y);
  report.push_back(what + (out.ok() ? ": 12 cespiti e ammortamento dell'anno creati"
                                    : ": non memorizzati" + (out.message.empty() ? "" : " (" + out.message + ")")));
  return out.ok();
}

}  // namespace kob::demodata
