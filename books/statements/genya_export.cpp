// The trial balance exported for the Genya package.
#include "books/statements/genya_export.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>

#include "books/common/outcome_box.h"
#include "books/journal/journal_names.h"
#include "books/statements/genya_grid.h"
#include "books/statements/sheet_print.h"
#include "books/statements/sheet_source.h"
#include "platform/core/text.h"
#include "platform/dbf/areas_closer.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_paths.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/forms/picklist/picklist_array.h"
#include "vorlan/report/report_functions.h"
#include "vorlan/users/user_login.h"

namespace kob::statements {
namespace {

// Each byte is cast to unsigned char before std::toupper, so bytes above 127 are valid arguments.
std::string upperText(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The accounts of the automatic codes 027, 028 and 029.
std::vector<std::string> resultAccounts(Runtime& rt) {
  std::vector<std::string> out;
  for (const char* code : {"027", "028", "029"}) {
    const std::optional<Value> v =
        callIfRegistered(rt, journal::names::kContoAuto, {Value::text(code), Value::logical(false)});
    if (v && v->isText() && !trimmed(v->textCopy()).empty()) out.push_back(trimmed(v->textCopy()));
  }
  return out;
}

GenyaAccount accountOf(dbf::WorkArea& pdc, const std::string& code) {
  return {trimmed(chartField(pdc, code, "TIPO")), chartField(pdc, code, "RICLAS"), chartField(pdc, code, "DENOMI")};
}

// The name is "Genya__", the trimmed CODAZ, the year and a local time stamp "%Y%m%d_%H%M%S". The
// stamp is 15 characters, which fits the 16-byte buffer with its terminator.
std::string genyaFileName(Runtime& rt, int year) {
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  localtime_r(&t, &tm);
  char stamp[16];
  std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &tm);
  return "Genya__" + trimmed(rt.service<Variables>().text("CODAZ")) + "_" + std::to_string(year) + "_" + stamp;
}

// Each row becomes a six-element array for the "exgenya" layout, with the balance 15 wide and 2
// decimals. The print goes to an xlsx file and counts as successful only when dataPrint returns 0.
bool printGenya(Runtime& rt, const std::vector<GenyaRow>& rows, const SheetPeriod& period, const std::string& file) {
  std::vector<Value> lines;
  for (const GenyaRow& r : rows)
    lines.push_back(Value::array({Value::text(r.code), Value::text(r.nature), Value::text(r.sign),
                                  Value::number(r.balance.amount(), 15, 2), Value::text(r.pilot), Value::text(r.name)}));
  PrivateScope scope(rt);
  scope.declare("AGENYA", Value::array(std::move(lines)));
  scope.declare("NRIGA", Value::number(1));
  scope.declare("CPERIODO", Value::text("Situazione contabile dal " + period.first.format("dd/mm/yyyy") + " al " +
                                        period.last.format("dd/mm/yyyy")));
  report::PrintRequest request;
  request.layout = "exgenya";
  request.device = Value::text("xlsx");
  request.message = "Esportazione situazione contabile in ditta pilota";
  request.file = file;
  return report::dataPrint(rt, request) == 0;
}

// Without a period stamp nothing is exported. The mapping step must succeed, and its outcome is
// shown to the user. The year given to both the mapping and the file name is that of the period's
// last date.
void runExport(Runtime& rt) {
  auto& areas = rt.service<dbf::WorkAreas>();
  const std::optional<SheetPeriod> period = stampPeriod(*areas.find("prs"));
  if (!period) {
    forms::msgStop(rt, "Situazione contabile non elaborata:\neseguire prima la situazione contabile.");
    return;
  }
  const std::vector<ExcessRecord> records = excessRecords(*areas.find("prs"));
  if (!common::tell(rt, mapGenyaAccounts(rt, records, period->last.year()))) return;
  dbf::WorkArea& pdc = *areas.find("pdc");
  // Rows are built with chart data from `pdc`, and the result accounts are excluded.
  const std::vector<GenyaRow> rows =
      genyaRows(records, [&pdc](const std::string& code) { return accountOf(pdc, code); }, resultAccounts(rt));
  const std::string name = genyaFileName(rt, period->last.year());
  if (printGenya(rt, rows, *period, data::appMember(rt, "cOutPath") + name))
    forms::msgInfo(rt, "Esportazione terminata con successo.\n\nNome file : " + name);
}

// The user's right is checked before any table is opened. The closer then closes all areas when
// the entry returns.
Value fnExpGenya(Runtime& rt, Args&) {
  if (!users::okUte(rt, kStatementsRight) || !data::netAprFile(rt, "semnet\xA7" "gpd\xA7" "tabe\xA7prs\xA7*pdc\xA7*pdg"))
    return Value();
  dbf::AreasCloser closeAll{rt.service<dbf::WorkAreas>()};
  runExport(rt);
  return Value();
}

// LKPGENYAPDC([free search]): the chosen code, padded to 15, into the field.
Value fnLkpGenyaPdc(Runtime& rt, Args& a) {
  const bool free = a.size() > 0 && a[0].isLogical() && a[0].asLogical();
  const std::optional<forms::PickAnchor> field = rt.service<forms::ActiveField>().current();
  // The text typed so far is the edited value (_VAR); the field's own text
  // when there is none.
  const Value* edited = rt.service<Variables>().find("_VAR");
  // The edited _VAR text wins when it is not blank; otherwise the active field's text is used, or
  // "" when there is no field.
  const std::string typed =
      trimmed(edited && edited->isText() && !trimmed(edited->textCopy()).empty() ? edited->textCopy()
                                                                                  : field ? field->text : "");
  // `gpd` is opened only when it is not open already, and closed afterwards only in that case, so
  // a caller's open `gpd` stays open.
  dbf::WorkArea* gpd = data::openArea(rt, "gpd");
  const bool opened = !gpd;
  if (opened && !data::getArea(rt, "gpd", false, false)) return Value::logical(false);
  gpd = data::openArea(rt, "gpd");
  std::vector<std::pair<std::string, std::string>> chart;
  gpd->setOrder(1);
  for (gpd->goTop(); !gpd->eof(); gpd->skip(1))
    if (free || gpd->text("CODICE") >= typed) chart.push_back({gpd->text("CODICE"), gpd->text("DENOMI")});
  if (opened) rt.service<dbf::WorkAreas>().close(gpd->number());
  const std::vector<std::string> lines = genyaPickLines(chart, free ? typed : "");
  forms::PickOptions opts;
  opts.header = "Selezione conto Genya|Codice Descrizione";
  const int chosen = forms::ArrayPickList(rt, lines, opts).run();
  // The pick list is 1-based; a result below 1 means nothing was chosen.
  if (chosen < 1) return Value::logical(false);
  // The code is the first 6 characters of the chosen line, padded to 15. It is forced into the
  // field and also copied into _VAR when that variable exists.
  const Value code = Value::text(padRight(lines[static_cast<size_t>(chosen) - 1].substr(0, 6), 15));
  callIfRegistered(rt, forms::names::kForceRepl, {Value(), code, Value::logical(true)});
  if (Value* var = rt.service<Variables>().find("_VAR")) *var = code;
  return Value::logical(true);
}

}  // namespace

// "1" and "5" give A, "2" and "6" give P, "3" gives C, and any other type, including "", gives R.
std::string genyaNature(const std::string& t) {
  if (t == "1" || t == "5") return "A";
  if (t == "2" || t == "6") return "P";
  return t == "3" ? "C" : "R";
}

std::vector<GenyaRow> genyaRows(const std::vector<ExcessRecord>& records,
                                const std::function<GenyaAccount(const std::string&)>& chart,
                                const std::vector<std::string>& excluded) {
  std::vector<GenyaRow> out;
  for (const ExcessRecord& r : records) {
    // Only the first debit and credit amounts are used, so each record must have at least one of
    // each. A zero excess is skipped, as is any excluded code.
    const int64_t excess = r.debit[0] - r.credit[0];
    if (excess == 0 || std::find(excluded.begin(), excluded.end(), trimmed(r.code)) != excluded.end()) continue;
    const GenyaAccount a = chart(r.code);
    // The sign is D when debit exceeds credit, else A. The balance is the absolute excess: debit
    // 100 and credit 250 give excess -150, sign "A" and balance 150. The mapping field's first 6
    // characters become the pilot code.
    out.push_back({trimmed(r.code), genyaNature(a.type), r.debit[0] > r.credit[0] ? "D" : "A",
                   Cents::whole(excess < 0 ? -excess : excess), trimmed(a.mapping.substr(0, 6)), trimmed(a.name)});
  }
  return out;
}

std::vector<std::string> genyaPickLines(const std::vector<std::pair<std::string, std::string>>& chart,
                                        const std::string& contains) {
  std::vector<std::string> out;
  // The filter is case-insensitive on the trimmed text. An empty filter keeps every entry, and
  // each name is cut to 80 characters.
  const std::string needle = upperText(trimmed(contains));
  for (const auto& [code, name] : chart)
    if (needle.empty() || upperText(name).find(needle) != std::string::npos)
      out.push_back(code + " " + name.substr(0, 80));
  return out;
}

void registerGenyaExport(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("EXPGENYA", fnExpGenya);
  f.add("LKPGENYAPDC", fnLkpGenyaPdc);
}

}  // namespace kob::statements
