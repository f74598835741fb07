// The imported cash journal and bank statement of the demo company.
#include "tools/demodata/demo_import.h"

#include "books/importers/bank_cash_plan.h"
#include "books/importers/import_writer.h"
#include "books/journal/document_types.h"
#include "platform/core/text.h"
#include "tools/demodata/demo_company_scope.h"
#include "vorlan/data/table_open.h"

namespace kob::demodata {
namespace {

constexpr const char* kTables = "semnet\xA7tabe\xA7pdc\xA7" "ana\xA7mov";
// Number of the first cash line; `add` checks whether a "P " document headed by this number
// already exists, so a second run writes nothing.
constexpr const char* kFirstCash = "000901";

// Number, day of June, description, debit and credit of the cash in cents,
// counter account.
struct CashLine {
  const char* number;
  int day;
  const char* text;
  const char* debit;
  const char* credit;
  const char* account;
};
// Amounts are nine-digit strings in cents; for example, "000024400" is 244.00 and "000003660" is
// 36.60.
constexpr CashLine kCash[] = {{kFirstCash, 3, "RIMBORSO SPESE", "000024400", "000000000", "520201"},
                              {"000902", 10, "ACQUISTO CANCELLERIA", "000000000", "000003660", "620112"},
                              {"000903", 24, "VERSAMENTO IN BANCA", "000000000", "000015000", "160102"}};

// Pads on the left to `width`, so `s` must not be longer than `width`. Every amount in `kCash` is
// already nine characters long, so no spaces are added.
std::string right(const std::string& s, size_t width) { return std::string(width - s.size(), ' ') + s; }

// Builds one fixed-position line per `kCash` entry and ends each with CRLF. For year 2025 and day
// 3, the date field becomes "250603", the description is padded to 40 characters, and then come
// debit, credit, the fixed " P  G " and the counter account.
std::string cashFile(int year) {
  std::string out;
  for (const CashLine& l : kCash)
    out += std::string(l.number) + " " + zeroPadded(year % 100, 2) + "06" + zeroPadded(l.day, 2) + " " + padRight(l.text, 40) +
           " " + right(l.debit, 9) + " " + right(l.credit, 9) + " P  G " + l.account + "\r\n";
  return out;
}

// Builds a header row and three tab-separated rows dated in July of `year`, with amounts written
// with a decimal comma and negative amounts for charges.
std::string bankFile(int year) {
  const std::string y = std::to_string(year);
  return "Data\tValuta\tDescrizione\tCausale\tDivisa\tImporto\tTipo\tConto\r\n"
         "02/07/" + y + "\t02/07/" + y + "\t\"Interessi a vostro favore\"\t48\tEUR\t1.220,00\tG\t800101\r\n"
         "15/07/" + y + "\t15/07/" + y + "\t\"Commissioni\"\t16\tEUR\t-4,50\tG\t620112\r\n"
         "30/07/" + y + "\t30/07/" + y + "\t\"Addebito da riconoscere\"\t50\tEUR\t-80,00\tG\t999999\r\n";
}

// The plan written; the reason of the first refusal, "" when none.
std::string written(const importers::ImportContext& ctx, const importers::ImportPlan& plan) {
  // Writes the plan through the importers' own writer.
  const importers::ImportCounts counts = importers::writePlan(ctx, plan);
  // Only the first refusal's reason is returned; any later refusals are dropped.
  if (!counts.refused.empty()) return counts.refused.front().reason;
  // With no refusal, a written count below the plan's document count still counts as a failure and
  // yields the generic message.
  return counts.written == static_cast<int>(plan.documents.size()) ? std::string() : "documenti non scritti";
}

}  // namespace

bool DemoImport::add(Runtime& rt, std::string_view year, std::vector<std::string>& report) {
  const std::string what = "Prima nota di cassa ed estratto conto importati dell'azienda " + std::string(company::PilotDemo::kCode);
  DemoCompanyScope scope(rt, year);
  if (!data::netAprFile(rt, kTables)) {
    report.push_back(what + ": archivi non aperti");
    return false;
  }
  const importers::ImportContext ctx = importers::sessionContext(rt);
  const importers::Lookups lookups = importers::tableLookups(rt);
  // An import that is already present counts as success, so rerunning the whole demo setup does
  // not fail here.
  if (lookups.headed("P ", kFirstCash)) {
    report.push_back(what + ": gi\xE0 presenti");
    return true;
  }
  // The cash account comes from automatic account "001" of the document types; the planner books
  // the other side of each cash line against it.
  const std::string cash = journal::DocumentTypes::autoAccount(rt, "001", false);
  const importers::ImportPlan cashPlan = importers::planCashJournal(
      ctx, importers::sourceLines("cassa_giugno.txt", cashFile(ctx.year), importers::ReadMode::StopAtBlankLine), cash, lookups);
  std::string problem = written(ctx, cashPlan);
  // The bank statement is planned only after the cash journal was written in full, so `problem`
  // always holds the first step that failed.
  if (problem.empty()) {
    // Type "P " and accounts 160102 and 140202 are passed to the bank statement planner.
    const importers::BankChoice bank{"P ", "160102", "140202"};
    problem = written(ctx, importers::planBankStatement(
                               ctx, importers::sourceLines("estratto_luglio.txt", bankFile(ctx.year), importers::ReadMode::StopAtBlankLine),
                               bank, lookups));
  }
  // A single report line either confirms both imports or gives the first problem.
  report.push_back(what + (problem.empty() ? ": scritti" : ": " + problem));
  return problem.empty();
}

}  // namespace kob::demodata
