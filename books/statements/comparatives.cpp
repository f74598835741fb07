// The balance sheets compared with the previous year and the last five.
#include "books/statements/comparatives.h"

#include <map>
#include <tuple>

#include "books/common/year_folder.h"
#include "books/statements/balance_sheets.h"
#include "books/statements/sheet_print.h"
#include "books/statements/year_column.h"
#include "platform/core/text.h"
#include "platform/dbf/areas_closer.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/users/user_login.h"

namespace kob::statements {
namespace {

int currentYear(Runtime& rt) {
  const std::string y = rt.service<Variables>().text("CODAN");
  return y.empty() ? Date::today().year() : std::atoi(y.c_str());
}

// The current year's records and PERIODO from the open `prs`.
std::vector<ExcessRecord> currentRecords(Runtime& rt, PrivateScope& scope) {
  // `prs` must already be open. PERIODO is declared for the layout and is "" when the table
  // carries no period stamp.
  dbf::WorkArea& prs = *rt.service<dbf::WorkAreas>().find("prs");
  const std::optional<SheetPeriod> period = stampPeriod(prs);
  scope.declare("PERIODO", Value::text(period ? period->text() : ""));
  return excessRecords(prs);
}

Value noTrialBalance(Runtime& rt) {
  forms::msgInfo(rt, "Situazione contabile dell'anno non elaborata o senza conti:\xA7" "eseguire prima \"Contabile generale\".");
  return Value();
}

// Both titles end with the company name; the caller adds the headings and the layout fills in the
// rest.
SheetRun comparedRun(Runtime& rt, const std::string& layout) {
  const std::string name = companyName(rt);
  SheetRun run;
  run.layout = layout;
  run.sheetTitle = "Stato Patrimoniale " + name;
  run.incomeTitle = "Conto Economico " + name;
  return run;
}

// The column of an earlier year, told when it cannot be had.
std::optional<YearColumn> earlierYear(Runtime& rt, int year, bool& stop) {
  std::optional<YearColumn> c = yearColumn(rt, year);
  if (c && !c->problem.empty()) {
    forms::msgStop(rt, c->problem);
    stop = true;
  }
  return c;
}

Value fnPrg23131(Runtime& rt, Args&) {
  if (!users::okUte(rt, kStatementsRight)) return Value();
  bool stop = false;
  // Read (or built again) before the year's own tables are open.
  const std::optional<YearColumn> previous = earlierYear(rt, currentYear(rt) - 1, stop);
  if (stop) return Value();
  if (!previous) {
    forms::msgStop(rt, "Non trovati progressivi anno precedente");
    return Value();
  }
  if (!openStatementTables(rt)) return Value();
  dbf::AreasCloser closeAll{rt.service<dbf::WorkAreas>()};
  PrivateScope scope(rt);
  const std::vector<ExcessRecord> current = currentRecords(rt, scope);
  if (current.empty()) return noTrialBalance(rt);
  scope.declare("cAnnoPrec", Value::text("Anno precedente: " + previous->source));
  SheetRun run = comparedRun(rt, "bcompar");
  // The headings pair the current year's figures in the first column with the previous year's in
  // the second, matching the order passed to sideBySide.
  run.headings = [](SectionPrint& p, bool sheet) {
    p.columnDebit = {sheet ? "ATTIVO" : "COSTI", sheet ? "ATTIVO PREC." : "COSTI PREC."};
    p.columnCredit = {sheet ? "PASSIVO" : "RICAVI", sheet ? "PASSIVO PREC." : "RICAVI PREC."};
  };
  printSheets(rt, scope, sideBySide({current, previous->records}), run);
  return Value();
}

Value fnPrg23132(Runtime& rt, Args&) {
  if (!users::okUte(rt, kStatementsRight)) return Value();
  const int year = currentYear(rt);
  // Column 0 is reserved for the current year and filled only once the tables are open. The loop
  // adds the four earlier years in descending order, giving five columns that line up with the
  // headings for year minus n.
  std::vector<std::vector<ExcessRecord>> columns{{}};
  std::string sources;
  for (int n = 1; n < 5; ++n) {
    const std::string y = std::to_string(year - n);
    bool stop = false;
    std::optional<YearColumn> c = earlierYear(rt, year - n, stop);
    if (stop) return Value();
    // A year without figures still gets an empty column, so the later columns keep their positions
    // under the right headings.
    if (!c) {
      forms::msgStop(rt, "Non trovati progressivi esercizio " + y);
      columns.emplace_back();
      continue;
    }
    // A partial period brings only a warning; its figures are still used. Rebuilt columns are
    // never warned about.
    if (!c->rebuilt && (!c->period || !wholeYear(*c->period)))
      forms::msgStop(rt, "La situazione contabile dell'esercizio " + y + "\n\nnon comprende tutto il periodo.");
    // The sources are joined as "year brief; year brief", with no separator before the first.
    sources += (sources.empty() ? "" : "; ") + y + " " + c->brief;
    columns.push_back(std::move(c->records));
  }
  if (!openStatementTables(rt)) return Value();
  dbf::AreasCloser closeAll{rt.service<dbf::WorkAreas>()};
  PrivateScope scope(rt);
  columns[0] = currentRecords(rt, scope);
  if (columns[0].empty()) return noTrialBalance(rt);
  scope.declare("cAnniPrec", Value::text(sources.empty() ? "" : "Anni precedenti: " + sources));
  SheetRun run = comparedRun(rt, "bcompa5");
  run.headings = [year](SectionPrint& p, bool sheet) {
    for (int n = 0; n < 5; ++n) {
      p.columnDebit.push_back(std::string(sheet ? "ATTIVO " : "COSTI ") + std::to_string(year - n));
      p.columnCredit.push_back(std::string(sheet ? "PASSIVO " : "RICAVI ") + std::to_string(year - n));
    }
  };
  printSheets(rt, scope, sideBySide(columns), run);
  return Value();
}

}  // namespace

// Records are merged in a map keyed by code, name and sub-account, which also sorts the output.
// Each merged record gets n zeroed debit and credit slots, and column c adds the record's first
// amount to slot c. With three columns and an account only in columns 0 and 2, the debits become
// {a, 0, b}. Duplicate keys within one column are summed.
std::vector<ExcessRecord> sideBySide(const std::vector<std::vector<ExcessRecord>>& columns) {
  const size_t n = columns.size();
  std::map<std::tuple<std::string, std::string, std::string>, ExcessRecord> merged;
  for (size_t c = 0; c < n; ++c)
    for (const ExcessRecord& r : columns[c]) {
      auto it = merged
                    .try_emplace({r.code, r.name, r.sub}, r.code, r.sub, std::vector<int64_t>(n),
                                 std::vector<int64_t>(n), r.name)
                    .first;
      // The type is taken from the first record of that key that brings one.
      if (it->second.type.empty()) it->second.type = r.type;
      it->second.debit[c] += r.debit.empty() ? 0 : r.debit[0];
      it->second.credit[c] += r.credit.empty() ? 0 : r.credit[0];
    }
  std::vector<ExcessRecord> out;
  for (auto& [key, r] : merged) out.push_back(std::move(r));
  return out;
}

// Only day and month are compared, not the year.
bool wholeYear(const SheetPeriod& p) {
  return p.first.month() == 1 && p.first.day() == 1 && p.last.month() == 12 && p.last.day() == 31;
}

void registerComparatives(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("PRG23131", fnPrg23131);
  f.add("PRG23132", fnPrg23132);
}

}  // namespace kob::statements
