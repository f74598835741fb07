// The demo company's month of journal documents.
#include "tools/demodata/demo_journal.h"

#include "books/journal/document_types.h"
#include "books/journal/document_save.h"
#include "books/journal/numbering.h"
#include "books/common/data_paths.h"
#include "books/company/pilot/pilot_demo.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/variables.h"
#include "tools/demodata/demo_company_scope.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"

namespace kob::demodata {
namespace {

// `side` is "D" or "A". In every document the "D" amounts sum to the "A" amounts; for example, on
// day 27, 2270.00 = 1850.00 + 420.00. A "D" row has no code, no side and a zero amount, and
// carries only its text.
struct DemoRow {
  const char* kind;
  const char* code;
  const char* side;
  double amount;
  const char* descr;
};

// `day` is a day of January; `add` uses month 1, and each document is saved as one "P " document.
struct DemoDocument {
  int day;
  std::vector<DemoRow> rows;
};

// Accounts of the shipped chart; every document balances.
const std::vector<DemoDocument>& documents() {
  static const std::vector<DemoDocument> docs = {
      {2, {{"G", "160102", "D", 20000.00, "Versamento capitale sociale"}, {"G", "200101", "A", 20000.00, ""}}},
      {5, {{"G", "160201", "D", 1500.00, "Prelievo dalla banca per la cassa"}, {"G", "160102", "A", 1500.00, ""}}},
      {8, {{"G", "620104", "D", 122.00, "Bolletta telefonica di dicembre"}, {"G", "160102", "A", 122.00, ""}}},
      {10, {{"G", "620101", "D", 245.60, "Energia elettrica bimestre nov-dic"}, {"G", "160102", "A", 245.60, ""}}},
      {12, {{"G", "600104", "D", 60.00, "Rifornimento carburante"}, {"G", "160201", "A", 60.00, ""}}},
      {15, {{"G", "620112", "D", 4.50, "Commissioni bancarie del mese"}, {"G", "160102", "A", 4.50, ""}}},
      {16,
       {{"G", "360201", "D", 420.00, "Versamento ritenute di dicembre"},
        {"D", "", "", 0, "Modello F24 del 16 gennaio"},
        {"G", "160102", "A", 420.00, ""}}},
      {20, {{"G", "160102", "D", 12.35, "Interessi attivi del trimestre"}, {"G", "800101", "A", 12.35, ""}}},
      {27,
       {{"G", "660101", "D", 2270.00, "Stipendi di gennaio"},
        {"G", "160102", "A", 1850.00, "Netto in busta paga"},
        {"G", "360201", "A", 420.00, "Ritenute sui redditi di lavoro"}}},
      {29, {{"G", "160102", "D", 500.00, "Versamento della cassa in banca"}, {"G", "160201", "A", 500.00, ""}}},
      {31, {{"G", "820101", "D", 38.72, "Interessi passivi del trimestre"}, {"G", "160102", "A", 38.72, ""}}},
      {31, {{"G", "620112", "D", 3.00, "Spese di tenuta conto"}, {"G", "160102", "A", 3.00, ""}}},
  };
  return docs;
}

// Copies one table row field by field into the journal's edit row.
journal::EditRow editRow(const DemoRow& r) {
  journal::EditRow e;
  e.kind = r.kind;
  e.code = r.code;
  e.side = r.side;
  e.amount = r.amount;
  e.descr = r.descr;
  return e;
}

// Any record counts, deleted or not, so a journal with only deleted rows is still left alone. If
// mov cannot be opened, the function returns false.
bool journalHasRows(Runtime& rt) {
  dbf::WorkArea* mov = data::openArea(rt, "mov");
  return mov && mov->table().recCount() > 0;
}

}  // namespace

bool DemoJournal::add(Runtime& rt, std::string_view year, std::vector<std::string>& report) {
  const std::string what = "Movimenti di prima nota dell'azienda " + std::string(company::PilotDemo::kCode);
  DemoCompanyScope scope(rt, year);
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7pdc\xA7mov")) {
    report.push_back(what + ": archivi non aperti");
    return false;
  }
  if (journalHasRows(rt)) {
    report.push_back(what + ": gi\xE0 presenti");
    return true;
  }
  const int y = std::stoi(std::string(year));
  int saved = 0;
  for (const DemoDocument& d : documents()) {
    journal::DocumentWrite w;
    w.key.date = Date::fromYmd(y, 1, d.day);
    w.key.type = "P ";
    w.key.cls = 'P';
    // Each document takes the next number for type "P " at its own date, asked for just before it
    // is saved.
    w.key.number = journal::Numbering::next(rt, w.key.type, w.key.date);
    std::optional<journal::TypeInfo> type = journal::DocumentTypes::find(rt, w.key.type);
    // An unknown type is treated as annual.
    w.annual = !type || type->annual();
    // The open-items setting is read from the company for each document.
    w.openItems = journal::DocumentTypes::keepsOpenItems(rt);
    for (const DemoRow& r : d.rows) w.rows.push_back(editRow(r));
    // The first failed save stops the run; documents saved before it remain.
    if (!journal::DocumentSave::write(rt, w).ok()) {
      report.push_back(what + ": documento del " + w.key.date.format("dd/mm/yyyy") + " non memorizzato");
      return false;
    }
    ++saved;
  }
  // `saved` equals the number of documents only when the loop finishes.
  report.push_back(what + ": " + std::to_string(saved) + " documenti creati");
  return true;
}

}  // namespace kob::demodata
