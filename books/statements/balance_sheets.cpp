// The balance sheets by account, by ledger, IRAP and by sub-account.
#include "books/statements/balance_sheets.h"

#include "books/statements/sheet_print.h"
#include "books/statements/sheet_source.h"
#include "books/statements/statements_names.h"
#include "platform/core/text.h"
#include "platform/dbf/areas_closer.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/report/report_functions.h"
#include "vorlan/users/user_login.h"
#include "vorlan/forms/forms_names.h"

namespace kob::statements {
namespace {

constexpr const char* kNoTrialBalance =
    "Situazione contabile non elaborata o senza conti:\xA7" "eseguire prima \"Contabile generale\".";

// Prints one section: with `sheet` true, the balance sheet (account types 1 and 2); otherwise the
// income statement (types 3 and 4).
void printOne(Runtime& rt, PrivateScope& scope, const std::vector<ExcessRecord>& records, const SheetChart& chart,
              const SheetRun& run, bool sheet, const std::string& device) {
  const std::string& title = sheet ? run.sheetTitle : run.incomeTitle;
  // An empty title leaves the section out, and it prints nothing.
  if (title.empty()) return;
  SheetChoice choice = run.choice;
  choice.types = sheet ? "12" : "34";
  Section s = sheetSection(records, chart, choice);
  // When no line qualifies, the section's empty message is shown as a stop message if it has one,
  // and the section is skipped.
  if (s.lines.empty()) {
    const std::string& empty = sheet ? run.sheetEmpty : run.incomeEmpty;
    if (!empty.empty()) forms::msgStop(rt, empty);
    return;
  }
  // closeSection runs only on a section with lines, before the headings are set and the section is
  // printed.
  closeSection(s);
  SectionPrint p = sectionHeadings(sheet);
  p.layout = run.layout;
  p.title = title;
  p.device = Value::text(device);
  // Without a headings callback, the defaults from sectionHeadings stay.
  if (run.headings) run.headings(p, sheet);
  printSection(rt, scope, s, p);
}

void bilancio(Runtime& rt, bool analytic) {
  if (!openStatementTables(rt)) return;
  // closeAll lives until bilancio returns, so whatever it does to the work areas happens on every
  // exit after the tables are open.
  dbf::AreasCloser closeAll{rt.service<dbf::WorkAreas>()};
  const std::string kind = std::string("Bilancio ") + (analytic ? "analitico - " : "sintetico - ");
  const std::string name = companyName(rt);
  SheetRun run;
  // The synthetic statement groups by ledger with layout "bilama"; the analytic one lists accounts
  // with "bilanc".
  run.choice.byLedger = !analytic;
  run.layout = analytic ? "bilanc" : "bilama";
  run.sheetTitle = kind + "Stato Patrimoniale " + name;
  run.incomeTitle = kind + "Conto Economico " + name;
  run.sheetEmpty = "Stato patrimoniale senza eccedenze o\xA7 presenti squadrature.\xA7\xA7Stampa impossibile";
  run.incomeEmpty = "Conto economico senza eccedenze o\xA7 presenti squadrature.\xA7\xA7Stampa impossibile";
  printSheets(rt, run);
}

Value fnBilancio(Runtime& rt, Args& a) {
  // Only a logical true argument selects the analytic statement; a missing or other argument gives
  // the synthetic one.
  bilancio(rt, a[0].isLogical() && a[0].asLogical());
  return Value();
}

Value fnPrg2311(Runtime& rt, Args&) {
  bilancio(rt, true);
  return Value();
}

Value fnPrg2312(Runtime& rt, Args&) {
  bilancio(rt, false);
  return Value();
}

// PRG2314: the income statement of the accounts in the IRAP base, zero
// balances included.
Value fnPrg2314(Runtime& rt, Args&) {
  if (!openStatementTables(rt)) return Value();
  auto& areas = rt.service<dbf::WorkAreas>();
  dbf::AreasCloser closeAll{areas};
  // pdc is looked up after openStatementTables has opened it, and the filter below reads it by
  // reference for every record.
  dbf::WorkArea& pdc = *areas.find("pdc");
  SheetRun run;
  run.choice.zeroToo = true;
  // A record is kept unless its account's BIRAP is "N", so a blank BIRAP counts as part of the
  // IRAP base.
  run.choice.keep = [&pdc](const ExcessRecord& r) { return chartField(pdc, r.code, "BIRAP") != "N"; };
  run.incomeTitle = "C/Economico IRAP " + companyName(rt);
  printSheets(rt, run);
  return Value();
}

// PRG2315("a" cost centre, "b" sub-account): the balance sheet of the
// records whose sub-account begins with the code typed, until Esc.
Value fnPrg2315(Runtime& rt, Args& a) {
  // Only the text "a" selects the cost centre (code width 3); anything else selects the
  // sub-account (width 6).
  const bool centre = a[0].isText() && a[0].textCopy() == "a";
  if (!openStatementTables(rt)) return Value();
  dbf::AreasCloser closeAll{rt.service<dbf::WorkAreas>()};
  const std::string name = companyName(rt);
  // Each pass asks for a code and prints it; the loop ends only when the data entry returns no
  // logical true (Esc) or is not registered.
  for (;;) {
    // A fresh private scope each pass holds cSconto, blank and as wide as the code, which the form
    // fills.
    PrivateScope scope(rt);
    Value& typed = scope.declare("cSconto", Value::text(std::string(centre ? 3 : 6, ' ')));
    std::optional<Value> done = callIfRegistered(rt, forms::names::kDataEntry, {Value::text(centre ? "asconto" : "bsconto")});
    if (!done || !done->isLogical() || !done->asLogical()) return Value();
    std::string code = trimmed(typed.isText() ? typed.textCopy() : "");
    const size_t width = centre ? 3 : 6;
    // An all-digit code shorter than the width is left-padded with zeros: "12" becomes "012" for a
    // cost centre, and an empty code becomes all zeros; a code with other characters stays as
    // typed.
    if (code.size() < width && code.find_first_not_of("0123456789") == std::string::npos)
      code = std::string(width - code.size(), '0') + code;
    SheetRun run;
    // The code is copied into the filter, which keeps records whose sub-account begins with it.
    run.choice.keep = [code](const ExcessRecord& r) { return r.sub.starts_with(code); };
    run.sheetTitle = "Stato patrimoniale - Contabilit\xE0 analitica del S/Conto " + code + "   -   " + name;
    run.incomeTitle = "Conto economico - Contabilit\xE0 analitica del S/Conto " + code + "   -   " + name;
    printSheets(rt, run);
  }
}

}  // namespace

bool openStatementTables(Runtime& rt) {
  // The tables are opened only after the right is granted, since && stops at the first false.
  return users::okUte(rt, kStatementsRight) && data::netAprFile(rt, "semnet\xA7tabe\xA7pdc\xA7*prs");
}

void printSheets(Runtime& rt, PrivateScope& scope, const std::vector<ExcessRecord>& records, const SheetRun& run) {
  const SheetChart chart = chartOf(*rt.service<dbf::WorkAreas>().find("pdc"));
  // One device for both sections.
  const std::optional<std::string> device = report::outputDevice(rt, "*");
  // When no output device is returned, neither section prints.
  if (!device) return;
  printOne(rt, scope, records, chart, run, true, *device);
  printOne(rt, scope, records, chart, run, false, *device);
}

bool printSheets(Runtime& rt, const SheetRun& run) {
  auto& areas = rt.service<dbf::WorkAreas>();
  dbf::WorkArea* prs = areas.find("prs");
  // Both prs and pdc must already be open; otherwise the result is false and nothing is said.
  if (!prs || !areas.find("pdc")) return false;
  const std::vector<ExcessRecord> records = excessRecords(*prs);
  if (records.empty()) {
    // Said rather than ending silently: the user learns what to run first.
    forms::msgInfo(rt, kNoTrialBalance);
    return false;
  }
  // PERIODO lives in a private scope for the whole print, and is empty when stampPeriod finds no
  // period.
  PrivateScope scope(rt);
  const std::optional<SheetPeriod> period = stampPeriod(*prs);
  scope.declare("PERIODO", Value::text(period ? period->text() : ""));
  printSheets(rt, scope, records, run);
  return true;
}

void registerBalanceSheets(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kBilancio, fnBilancio);
  f.add("PRG2311", fnPrg2311);
  f.add("PRG2312", fnPrg2312);
  f.add("PRG2314", fnPrg2314);
  f.add("PRG2315", fnPrg2315);
}

}  // namespace kob::statements
