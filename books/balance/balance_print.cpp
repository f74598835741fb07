// Menu entries of the trial balance and their prints.
#include "books/balance/balance_print.h"

#include "books/balance/trial_balance.h"
#include "books/common/code_record.h"
#include "books/balance/trial_table.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/msgbox.h"
#include "vorlan/report/report_functions.h"
#include "vorlan/users/user_login.h"

namespace kob::balance {
namespace {

constexpr int kStatementsRight = 7;

std::string trim(std::string s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

struct CloseAll {
  dbf::WorkAreas& areas;
  ~CloseAll() { areas.closeAll(); }
};

Value yearBound(Runtime& rt, const char* name, bool end) {
  if (std::optional<Value> v = callIfRegistered(rt, name); v && v->isDate()) return *v;
  const Value* year = rt.service<Variables>().find("CODAN");
  const int y = year && year->isText() ? std::atoi(year->textCopy().c_str()) : Date::today().year();
  return Value::date(end ? Date::fromYmd(y, 12, 31) : Date::fromYmd(y, 1, 1));
}

std::string companyCode(Runtime& rt) {
  const Value* c = rt.service<Variables>().find("CODAZ");
  return c && c->isText() ? trim(c->textCopy()) : std::string();
}

// Prints `layout` over the records of `prs` of type TARCH; false when the
// table has no usable period.
bool printTable(Runtime& rt, PrivateScope& scope, const std::string& layout) {
  dbf::WorkArea* prs = rt.service<dbf::WorkAreas>().find("prs");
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
  const std::string type = rt.service<Variables>().find("TARCH")->textCopy();
  if (!prs->seek(Value::text(type), true, false) || prs->eof() || fieldText(*prs, "CONTIP") != type) return true;
  report::PrintRequest request;
  request.layout = layout;
  request.device = Value::text("*");
  report::dataPrint(rt, request);
  return true;
}

}  // namespace

std::string companyName(Runtime& rt) {
  const std::string a = trim(common::codeRecordField(rt, "A000", "DESCR").value_or(""));
  const std::string b = trim(common::codeRecordField(rt, "A000", "FILLER").value_or(""));
  return a + " " + b;
}

namespace {

Value fnAzNome(Runtime& rt, Args&) { return Value::text(companyName(rt)); }

// PRG21: "Contabile generale".
Value fnPrg21(Runtime& rt, Args&) {
  if (!users::okUte(rt, kStatementsRight)) return Value();
  auto& areas = rt.service<dbf::WorkAreas>();
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7pdc\xA7mov\xA7" "ana\xA7*prg")) return Value();
  CloseAll closeAll{areas};
  PrivateScope scope(rt);
  Value& from = scope.declare("DADATA", yearBound(rt, "INIDATANN", false));
  Value& to = scope.declare("ADATA", yearBound(rt, "FINDATANN", true));
  Value& mode = scope.declare("BILCHIU", Value::text("N"));
  scope.declare("TITOLO", Value::text("Situazione Contabile " + companyName(rt)));
  scope.declare("PERIODO", Value::text(""));
  scope.declare("TARCH", Value::text("G"));
  scope.declare("WCOND", Value::text("prs->contip==tarch"));
  scope.declare("FCOND", Value::text(".t."));
  scope.declare("LAZ777", Value::logical(companyCode(rt) == "777"));
  std::optional<Value> done = callIfRegistered(rt, "DATAENTRY", {Value::text("dtdtbc")});
  if (!done || !done->isLogical() || !done->asLogical()) return Value();
  const std::string m = mode.isText() ? mode.textCopy() : "N";
  if (!TrialBalance(rt).build(from.asDate(), to.asDate(), m.empty() ? 'N' : m[0])) {
    forms::msgStop(rt, "Situazione contabile non stampata: il periodo non quadra.", "ATTENZIONE");
    return Value();
  }
  printTable(rt, scope, "sitcon");
  return Value();
}

}  // namespace

void registerBalancePrints(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("AZNOME", fnAzNome);
  f.add("PRG21", fnPrg21);
}

}  // namespace kob::balance
