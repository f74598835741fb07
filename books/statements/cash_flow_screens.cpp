// The cash-flow menu entries and their work table.
#include "books/statements/cash_flow_screens.h"

#include "books/common/journal_row.h"
#include "books/common/outcome_box.h"
#include "books/statements/cash_flow_lines.h"
#include "books/statements/scheme_rows.h"
#include "books/statements/sheet_print.h"
#include "books/statements/sheet_source.h"
#include "platform/core/text.h"
#include "platform/dbf/areas_closer.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_definition.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_paths.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/report/report_functions.h"

namespace kob::statements {

using common::MovField;

namespace {

// The work table's alias: openWork opens the temporary copy under this name, and PRINTCFLOW,
// TRASFCFLOW, appendFlowLines, flowLinesOf and closeWork all find the table by it.
constexpr const char* kWork = "cflow";

// The year is the trimmed CODAN variable, or the current calendar year when CODAN is empty; it
// sets the default period and is passed on to cashAccountLines.
int flowYear(Runtime& rt) {
  const std::string y = trimmed(rt.service<Variables>().text("CODAN"));
  return y.empty() ? Date::today().year() : std::atoi(y.c_str());
}

// The fallback is used unless the argument is present, is a date and is not empty. So
// PRINTCFLOW("C", , d) runs from 1 January of the year to d.
Date dateArg(const Args& a, size_t i, Date fallback) {
  return a.has(i) && a[i].isDate() && !a[i].asDate().empty() ? a[i].asDate() : fallback;
}

// A missing or non-text argument reads as "". This lets TRASFCFLOW's empty alias fall back to
// `cflow`.
std::string textArg(const Args& a, size_t i) { return a.has(i) && a[i].isText() ? a[i].textCopy() : std::string(); }

void put(data::FieldValues& row, const char* field, Value v) { row.emplace_back(field, std::move(v)); }

// PRINTCFLOW(code, first, last): the account's lines appended to `cflow`.
Value fnPrintCFlow(Runtime& rt, Args& a) {
  // Both `mov` and the work table must already be open, or nothing happens. The account code is
  // padded to 6 characters, and the period defaults to the whole year. The result is always
  // logical false; the append's outcome is shown only through common::tell.
  const int year = flowYear(rt);
  auto& areas = rt.service<dbf::WorkAreas>();
  dbf::WorkArea* mov = areas.find("mov");
  if (!mov || !areas.find(kWork)) return Value::logical(false);
  const std::vector<FlowLine> lines =
      cashAccountLines(*mov, padRight(textArg(a, 0), 6), dateArg(a, 1, Date::fromYmd(year, 1, 1)),
                       dateArg(a, 2, Date::fromYmd(year, 12, 31)), year);
  common::tell(rt, appendFlowLines(rt, lines));
  return Value::logical(false);
}

// TRASFCFLOW(key, alias): the current journal row copied into the work table.
Value fnTrasfCFlow(Runtime& rt, Args& a) {
  auto& areas = rt.service<dbf::WorkAreas>();
  dbf::WorkArea* mov = areas.find("mov");
  // An empty or missing second argument selects the `cflow` work table.
  const std::string alias = textArg(a, 1).empty() ? kWork : textArg(a, 1);
  dbf::WorkArea* work = areas.find(alias);
  if (!mov || !work) return Value::logical(false);
  RclRecord row = rowOf(*mov);
  // When the row has a counterpart, the copy is recast as a general-ledger line. Its kind becomes
  // "G" and its code is the counterpart minus its first character, so "X123456" gives "123456".
  // The protocol field always takes the key argument.
  const std::string counterpart = trimmed(mov->text(MovField::kCounterpart));
  for (auto& [field, value] : row) {
    if (field == MovField::kProtocol) value = Value::text(textArg(a, 0));
    if (!counterpart.empty() && field == MovField::kKind) value = Value::text("G");
    if (!counterpart.empty() && field == MovField::kCode)
      value = Value::text(mov->text(MovField::kCounterpart).substr(1));
  }
  // The record is appended first, then filled field by field from the copied row, then committed.
  // The result reports only whether the commit succeeded.
  if (!work->append(false)) return Value::logical(false);
  for (const auto& [field, value] : row) work->put(field, value);
  const bool ok = work->commit();
  work->unlock(0);
  return Value::logical(ok);
}

// The work table created empty and opened exclusively; its file name.
std::optional<std::string> openWork(Runtime& rt) {
  // The work table takes `mov`'s structure, so the same field names serve both. Without a
  // definition, nothing is created.
  const std::optional<data::TableDefinition> def = data::readTableDefinition(rt, "mov");
  if (!def) return std::nullopt;
  const std::string file = data::tempName(rt, "_tmp_cflow");
  // If creating or opening the temporary table fails, the caller gets nullopt and no work table is
  // left under the alias.
  if (!data::createTable(rt, file, *def) || !data::dbOpen(rt, {"mov", true, false, false, kWork, file}))
    return std::nullopt;
  return file;
}

void closeWork(Runtime& rt) {
  auto& areas = rt.service<dbf::WorkAreas>();
  // The work area is closed before the temporary tables are swept.
  if (dbf::WorkArea* w = areas.find(kWork)) areas.close(w->number());
  rt.service<data::TempTables>().sweep();
}

// Every printed amount becomes a number 16 wide with 2 decimals.
Value flowMoney(Cents c) { return Value::number(c.amount(), 16, 2); }

// The print lines are turned into eight parallel arrays, where element i of each describes line i.
// They are declared as private variables for the layout, with nRiga starting at 1, and then the
// layout is printed on the chosen device.
void printLines(Runtime& rt, PrivateScope& scope, const std::vector<FlowPrintLine>& lines, const std::string& layout,
                const std::string& device) {
  std::vector<Value> kind, date, doc, debit, credit, balance, account, party;
  for (const FlowPrintLine& l : lines) {
    kind.push_back(Value::text(std::string(1, l.kind)));
    date.push_back(Value::text(l.date));
    doc.push_back(Value::text(l.document));
    debit.push_back(flowMoney(l.debit));
    credit.push_back(flowMoney(l.credit));
    balance.push_back(flowMoney(l.balance));
    account.push_back(Value::text(l.account));
    party.push_back(Value::text(l.party));
  }
  scope.declare("aTipo", Value::array(std::move(kind)));
  scope.declare("aGiorno", Value::array(std::move(date)));
  scope.declare("aDoc", Value::array(std::move(doc)));
  scope.declare("aDare", Value::array(std::move(debit)));
  scope.declare("aAvere", Value::array(std::move(credit)));
  scope.declare("aSaldo", Value::array(std::move(balance)));
  scope.declare("aConto", Value::array(std::move(account)));
  scope.declare("aNome", Value::array(std::move(party)));
  scope.declare("nRiga", Value::number(1));
  scope.declare("TITOLO", Value::text("   Cash-Flow    "));
  scope.declare("cAzienda", Value::text(companyName(rt)));
  report::PrintRequest request;
  request.layout = layout;
  request.device = Value::text(device);
  report::dataPrint(rt, request);
}

// The lambda holds the areas service by reference and looks up `pdc` and `ana` on every call. Both
// must be open whenever a name is asked. A party name comes from `ana` in order 1, keyed by kind
// plus the code padded to 6; it is "" when no record is found.
NameOf namesFrom(Runtime& rt) {
  auto& areas = rt.service<dbf::WorkAreas>();
  return [&areas](const std::string& kind, const std::string& code) -> std::string {
    if (kind == "G") return chartField(*areas.find("pdc"), padRight(code, 6), "DENOMI");
    dbf::WorkArea& ana = *areas.find("ana");
    ana.setOrder(1);
    return ana.seek(Value::text(kind + padRight(code, 6)), false, false) && ana.found() ? ana.text("RAGSOC") : "";
  };
}

// The statements of every cash account over the period, printed.
common::Outcome printStatements(Runtime& rt, PrivateScope& scope, bool grouped, Date first, Date last,
                                const std::string& device) {
  // The work table is created afresh for each print, so lines from an earlier pass never carry
  // over.
  auto& areas = rt.service<dbf::WorkAreas>();
  if (!openWork(rt)) return common::Outcome::refused("Impossibile creare l'archivio di lavoro del cash-flow.");
  const int year = flowYear(rt);
  // Each cash account of the chart is processed in turn. On the first failed append, the work
  // table is closed and that outcome is returned, with nothing printed.
  for (const std::string& code : cashAccounts(*areas.find("pdc"))) {
    const common::Outcome out = appendFlowLines(rt, cashAccountLines(*areas.find("mov"), code, first, last, year));
    if (!out.ok()) {
      closeWork(rt);
      return out;
    }
  }
  // The lines are read back in record order and the table is closed before printing, so the print
  // works only from memory. An empty period prints nothing but still reports done.
  const std::vector<FlowLine> lines = flowLinesOf(rt);
  closeWork(rt);
  if (lines.empty()) return common::Outcome::done();
  const NameOf names = namesFrom(rt);
  printLines(rt, scope, grouped ? groupedPrint(lines, names) : controlPrint(lines, names), grouped ? "sflow" : "cflow",
             device);
  return common::Outcome::done();
}

Value runCashFlow(Runtime& rt, bool grouped) {
  // If the listed tables cannot be opened, the entry returns at once. Otherwise the AreasCloser
  // below closes every area when the function returns.
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7pdc\xA7" "ana\xA7mov")) return Value();
  dbf::AreasCloser closeAll{rt.service<dbf::WorkAreas>()};
  PrivateScope scope(rt);
  const int year = flowYear(rt);
  // DADATA and ADATA are kept as references into the scope. The form edits these variables, and
  // each pass reads their current dates.
  Value& first = scope.declare("DADATA", Value::date(Date::fromYmd(year, 1, 1)));
  Value& last = scope.declare("ADATA", Value::date(Date::fromYmd(year, 12, 31)));
  // The loop repeats until the form is left without a logical true. When no output device is
  // chosen, the form is simply shown again.
  for (;;) {
    std::optional<Value> done = callIfRegistered(rt, forms::names::kDataEntry, {Value::text("dadtadt")});
    if (!done || !done->isLogical() || !done->asLogical()) break;
    const std::optional<std::string> device = report::outputDevice(rt, "*");
    if (!device) continue;
    common::tell(rt, printStatements(rt, scope, grouped, first.asDate(), last.asDate(), *device));
  }
  return Value();
}

}  // namespace

// The cash account's code is stored in the protocol field, so every line keeps its account.
// Amounts are written 12 wide with 2 decimals. A failed append or commit stops at once; lines
// already committed stay in the table.
common::Outcome appendFlowLines(Runtime& rt, const std::vector<FlowLine>& lines) {
  dbf::WorkArea* work = rt.service<dbf::WorkAreas>().find(kWork);
  if (!work) return common::Outcome::refused("Archivio di lavoro del cash-flow non aperto.");
  for (const FlowLine& l : lines) {
    data::FieldValues row;
    put(row, MovField::kProtocol, Value::text(l.account));
    put(row, MovField::kDate, Value::date(l.date));
    put(row, MovField::kType, Value::text(l.type));
    put(row, MovField::kClass, Value::text(l.cls));
    put(row, MovField::kNumber, Value::text(l.number));
    put(row, MovField::kLetter, Value::text(l.letter));
    put(row, MovField::kKind, Value::text(l.kind));
    put(row, MovField::kCode, Value::text(l.code));
    put(row, MovField::kDescr, Value::text(l.descr));
    put(row, MovField::kRefDate, Value::date(l.refDate));
    put(row, MovField::kRefType, Value::text(l.refType));
    put(row, MovField::kRefNumber, Value::text(l.refNumber));
    put(row, MovField::kDebit, Value::number(l.debit.amount(), 12, 2));
    put(row, MovField::kCredit, Value::number(l.credit.amount(), 12, 2));
    if (!work->append(false)) return common::Outcome::refused("Impossibile scrivere l'archivio di lavoro del cash-flow.");
    for (const auto& [field, value] : row) work->put(field, value);
    if (!work->commit()) return common::Outcome::refused("Impossibile scrivere l'archivio di lavoro del cash-flow.");
  }
  work->unlock(0);
  return common::Outcome::done();
}

// Order 0 is record order, so the lines come back in the order appendFlowLines wrote them. When
// the work table is not open, the result is empty.
std::vector<FlowLine> flowLinesOf(Runtime& rt) {
  std::vector<FlowLine> out;
  dbf::WorkArea* work = rt.service<dbf::WorkAreas>().find(kWork);
  if (!work) return out;
  work->setOrder(0);
  for (work->goTop(); !work->eof(); work->skip(1)) out.push_back(flowLineOf(*work));
  return out;
}

// CTRLCASHFLOW gives the control print and CASHFLOW the grouped print. Both run the same loop and
// differ only in the grouped flag.
void registerCashFlow(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("CTRLCASHFLOW", [](Runtime& rt, Args&) { return runCashFlow(rt, false); });
  f.add("CASHFLOW", [](Runtime& rt, Args&) { return runCashFlow(rt, true); });
  f.add("PRINTCFLOW", fnPrintCFlow);
  f.add("TRASFCFLOW", fnTrasfCFlow);
}

}  // namespace kob::statements
