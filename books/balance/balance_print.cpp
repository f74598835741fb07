// Menu entries of the trial balance and their prints.
#include "books/balance/balance_print.h"

#include "books/balance/balance_names.h"

#include "books/balance/trial_balance.h"
#include "books/balance/statement_lines.h"
#include "books/common/code_record.h"
#include "books/common/data_paths.h"
#include "books/balance/trial_table.h"
#include "books/common/names_to_come.h"
#include "books/journal/journal_names.h"
#include "books/ledgers/ledgers_names.h"
#include "books/stock/stock_names.h"
#include "platform/core/cents.h"
#include "platform/core/text.h"
#include "platform/dbf/areas_closer.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/report/report_functions.h"
#include "vorlan/users/user_login.h"

namespace kob::balance {
namespace {

// Prefers the date returned by the registered function `name`; otherwise 1 January or 31 December
// of the year in private CODAN, or of today's year when CODAN is missing or not text.
Value yearBound(Runtime& rt, std::string_view name, bool end) {
  if (std::optional<Value> v = callIfRegistered(rt, name); v && v->isDate()) return *v;
  const Value* year = rt.service<Variables>().find("CODAN");
  const int y = year && year->isText() ? std::atoi(year->textCopy().c_str()) : Date::today().year();
  return Value::date(end ? Date::fromYmd(y, 12, 31) : Date::fromYmd(y, 1, 1));
}

std::string companyCode(Runtime& rt) {
  const Value* c = rt.service<Variables>().find("CODAZ");
  // Empty when CODAZ is missing or not text, which leaves lAz777 false.
  return c && c->isText() ? trimmed(c->textCopy()) : std::string();
}

// Amounts reach the layouts as numbers of width 16 with 2 decimals.
Value money(int64_t cents) { return Value::number(Cents::whole(cents).amount(), 16, 2); }

// The lines as the layouts read them, one array per column: aTipo ("H"
// heading, "A" account, "T" total, "B" blank), aCodice, aConto and the
// amounts (aApeDa and aApeAv only with the opening balances), and nRiga at 1.
void declareColumns(PrivateScope& scope, const std::vector<StatementLine>& lines, bool opening) {
  // Indexed by the Kind enum value (heading, account, total, blank), so this string and the enum
  // order must stay aligned.
  static const char* const kKinds = "HATB";
  const std::vector<const char*> names =
      opening ? std::vector<const char*>{"aApeDa", "aApeAv", "aProDa", "aProAv", "aEccDa", "aEccAv"}
              : std::vector<const char*>{"aProDa", "aProAv", "aEccDa", "aEccAv"};
  std::vector<Value> kind, code, name;
  // One array per amount column in the order of `names`; headings and blanks have no amounts and
  // get zeros, so every column array holds exactly one entry per line and the layouts can index
  // all arrays with the same row.
  std::vector<std::vector<Value>> amounts(names.size());
  for (const StatementLine& l : lines) {
    kind.push_back(Value::text(std::string(1, kKinds[static_cast<int>(l.kind)])));
    code.push_back(Value::text(l.code));
    name.push_back(Value::text(l.name));
    for (size_t i = 0; i < names.size(); ++i) amounts[i].push_back(money(i < l.amounts.size() ? l.amounts[i] : 0));
  }
  scope.declare("aTipo", Value::array(std::move(kind)));
  scope.declare("aCodice", Value::array(std::move(code)));
  scope.declare("aConto", Value::array(std::move(name)));
  for (size_t i = 0; i < names.size(); ++i) scope.declare(names[i], Value::array(std::move(amounts[i])));
  scope.declare("nRiga", Value::number(1));
}

}  // namespace

bool printStatement(Runtime& rt, PrivateScope& scope, StatementPrint p) {
  dbf::WorkArea* prs = rt.service<dbf::WorkAreas>().find("prs");
  // The period comes from the stamp of `prs`; without an open `prs` or a usable stamp it stops
  // here, before any private is declared.
  std::optional<Period> period = prs ? TrialTable::period(*prs) : std::nullopt;
  if (!period) {
    forms::msgStop(rt,
                   "La situazione contabile non \xE8 disponibile: elaborarla di nuovo con \"Contabile generale\" "
                   "(il periodo \xE8 sbilanciato o un mese \xE8 stato congelato dopo l'ultima elaborazione).",
                   "ATTENZIONE");
    return false;
  }
  scope.declare("PERIODO", Value::text("Dal " + period->first.format("dd/mm/yyyy") + " al " +
                                       period->last.format("dd/mm/yyyy")));
  StatementOptions& o = p.options;
  // Default name lookup when the caller gave none: calls the ledgers' description function by
  // name; an unregistered function or a non-text answer gives an empty name.
  if (!o.name)
    o.name = [&rt](const std::string& type, const std::string& code, const std::string& sub) {
      std::optional<Value> v =
          callIfRegistered(rt, ledgers::names::kVisDesCon, {Value::text(type), Value::text(code), Value::text(sub)});
      return v && v->isText() ? v->textCopy() : std::string();
    };
  // No record of the type counts as done and answers true without a message.
  if (!holdsType(*prs, o.type)) return true;
  const std::vector<StatementLine> lines = statementLines(*prs, o);
  if (lines.empty()) {
    forms::msgInfo(rt, "Non esistono schede aperte");
    return true;
  }
  // The column arrays must be declared in `scope` before dataPrint, which reads them as privates;
  // the opening columns come only with the withOpening kind.
  declareColumns(scope, lines, o.kind == StatementKind::withOpening);
  report::PrintRequest request;
  request.layout = p.layout;
  request.device = p.device;
  request.file = p.file;
  report::dataPrint(rt, request);
  return true;
}

std::string companyName(Runtime& rt) {
  const auto texts = common::codeRecordFields(rt, "A000", {"DESCR", "FILLER"});
  // When the setting record's fields are not found the name is a single blank.
  return texts ? trimmed((*texts)[0]) + " " + trimmed((*texts)[1]) : " ";
}

namespace {

Value fnAzNome(Runtime& rt, Args&) { return Value::text(companyName(rt)); }

// CARTELLADATI(): the current data folder, for the footers of the reports.
Value fnCartellaDati(Runtime& rt, Args&) { return Value::text(common::DataPaths(rt).current()); }

// PRG21: "Contabile generale".
Value fnPrg21(Runtime& rt, Args&) {
  // Without the right or the tables the entry ends with a nil value and no message of its own.
  if (!users::okUte(rt, kStatementsRight)) return Value();
  auto& areas = rt.service<dbf::WorkAreas>();
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7pdc\xA7mov\xA7" "ana\xA7*prg")) return Value();
  // Closes the opened areas on every return from here on, including the early ones.
  dbf::AreasCloser closeAll{areas};
  PrivateScope scope(rt);
  // DADATA, ADATA and BILCHIU are held by reference so that what the user types in form "dtdtbc"
  // is read back after the data entry.
  Value& from = scope.declare("DADATA", yearBound(rt, journal::names::kIniDatAnn, false));
  Value& to = scope.declare("ADATA", yearBound(rt, journal::names::kFinDatAnn, true));
  Value& mode = scope.declare("BILCHIU", Value::text("N"));
  scope.declare("TITOLO", Value::text("Situazione Contabile " + companyName(rt)));
  scope.declare("PERIODO", Value::text(""));
  scope.declare("TARCH", Value::text("G"));
  scope.declare("WCOND", Value::text("prs->contip==tarch"));
  scope.declare("FCOND", Value::text(".t."));
  scope.declare("lAz777", Value::logical(companyCode(rt) == "777"));
  std::optional<Value> done = callIfRegistered(rt, forms::names::kDataEntry, {Value::text("dtdtbc")});
  // A cancelled form, or no data-entry function registered, ends without building anything.
  if (!done || !done->isLogical() || !done->asLogical()) return Value();
  // A BILCHIU that is not text, or is empty, counts as 'N', as modeArg does.
  const std::string m = mode.isText() ? mode.textCopy() : "N";
  if (!TrialBalance(rt).build(from.asDate(), to.asDate(), m.empty() ? 'N' : m[0])) {
    forms::msgStop(rt, "Situazione contabile non stampata: il periodo non quadra.", "ATTENZIONE");
    return Value();
  }
  StatementPrint print;
  print.options.type = "G";
  // The print's result is not checked: the stock situation below is offered even when the
  // statement could not be printed.
  printStatement(rt, scope, print);
  // The stock situation of the same period when the warehouse is kept.
  const Value* maga = rt.service<Variables>().find("MAGA");
  // Only when MAGA is a logical true; an unregistered stock function gives an empty optional and
  // the information message.
  if (maga && maga->isLogical() && maga->asLogical() &&
      !callIfRegistered(rt, stock::names::kSituazioneMagazzino, {from, to}))
    forms::msgInfo(rt, "Situazione di magazzino non ancora disponibile.");
  return Value();
}

}  // namespace

void registerBalancePrints(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kAzNome, fnAzNome);
  f.add("CARTELLADATI", fnCartellaDati);
  f.add("PRG21", fnPrg21);
}

}  // namespace kob::balance
