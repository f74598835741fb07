// BCOMPAZ and CTRLCODAZ: the form of the multi-company balance sheet, the
// company group kept in company setting "A990", and the print.
#include "books/statements/multi_company.h"

#include "books/common/code_record.h"
#include "books/common/company_folders.h"
#include "books/common/data_paths.h"
#include "books/common/outcome_box.h"
#include "books/statements/balance_sheets.h"
#include "books/statements/sheet_print.h"
#include "platform/core/text.h"
#include "platform/dbf/areas_closer.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/filesystem.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/users/user_login.h"
#include "vorlan/forms/forms_names.h"

namespace kob::statements {
namespace {

// For example, column("cAz", 3) gives "cAz3".
std::string column(const char* name, int n) { return name + std::to_string(n); }

std::string joined(const std::vector<std::string>& items, const char* separator) {
  std::string out;
  // The separator goes only between items.
  for (const std::string& i : items) out += (out.empty() ? "" : separator) + i;
  return out;
}

std::string yearText(Runtime& rt) {
  const std::string y = rt.service<Variables>().text("CODAN");
  // Without CODAN, the current calendar year is used.
  return y.empty() ? std::to_string(Date::today().year()) : y;
}

// The folder of a company of the current year; "" when none or several.
std::string companyFolder(Runtime& rt, const std::string& code) {
  const std::vector<common::CompanyFolder> found = common::CompanyFolders::withCode(
      rt.service<files::FileSystem>(), common::DataPaths(rt).yearFolder(yearText(rt)), code);
  return found.size() == 1 ? found[0].folder : std::string();
}

// CTRLCODAZ(n): the company code of column n.
Value fnCtrlCodAz(Runtime& rt, Args& a) {
  Variables& v = rt.service<Variables>();
  // A non-number argument gives column 0, so the privates cAz0 and cCart0 are read.
  const int n = a[0].isNumber() ? static_cast<int>(a[0].asNumber()) : 0;
  const std::string typed = trimmed(v.text(column("cAz", n)));
  // An emptied column clears its folder and is accepted.
  if (typed.empty()) {
    v.assign(column("cCart", n), Value::text(""));
    return Value::logical(true);
  }
  const std::string code = common::CompanyFolders::normalizeCode(typed);
  // The same company in another of the five columns is refused; the codes are compared after
  // normalization.
  for (int k = 1; k <= 5; ++k)
    if (k != n && !code.empty() && common::CompanyFolders::normalizeCode(v.text(column("cAz", k))) == code) {
      forms::msgStop(rt, "Azienda gi\xE0 indicata in un'altra colonna");
      return Value::logical(false);
    }
  // A code that normalizes to empty is treated as not found.
  const std::string folder = code.empty() ? std::string() : companyFolder(rt, code);
  if (folder.empty()) {
    forms::msgStop(rt, "Azienda " + typed + " non trovata (o presente pi\xF9 volte) nell'esercizio " + yearText(rt));
    return Value::logical(false);
  }
  // The code is stored normalized, together with its folder, for the print to read.
  v.assign(column("cAz", n), Value::text(code));
  v.assign(column("cCart", n), Value::text(folder));
  return Value::logical(true);
}

// The company group "A990" written (created when missing) under a lock.
common::Outcome storeGroup(Runtime& rt, const std::string& codes) {
  dbf::WorkArea& tabe = *rt.service<dbf::WorkAreas>().find("tabe");
  tabe.setOrder(1);
  data::Document doc;
  // Record "A990" is looked up in order 1; it is replaced when found and otherwise appended with
  // type "A" and code "990", both through one document write.
  if (tabe.seek(Value::text("A990"), false, false) && tabe.found())
    doc.replace("tabe", tabe.recno(), {{"DESCR", Value::text(codes)}});
  else
    doc.append("tabe", {{"TIPO", Value::text("A")}, {"CODICE", Value::text("990")}, {"DESCR", Value::text(codes)}});
  return common::Outcome::of(data::DocumentWriter(rt).write(doc));
}

void declareDefaults(Runtime& rt, PrivateScope& scope) {
  // The year text is read as a number, and the default period is the whole of that year.
  const int year = std::atoi(yearText(rt).c_str());
  scope.declare("daData", Value::date(Date::fromYmd(year, 1, 1)));
  scope.declare("aData", Value::date(Date::fromYmd(year, 12, 31)));
  scope.declare("cSint", Value::text("N"));
  const std::optional<std::string> group = common::codeRecordField(rt, "A990", "DESCR");
  const std::string current = rt.service<Variables>().text("CODAZ");
  for (int n = 1; n <= 5; ++n) {
    // Without a stored group, the first column is the current company and the others are empty.
    std::string code = n == 1 ? current : "";
    // A stored group gives three characters per column; for example, DESCR "001002" padded to 15
    // gives "001" and "002" for columns 1 and 2, and blanks trimmed to "" for columns 3 to 5.
    if (group) code = trimmed(padRight(*group, 15).substr(static_cast<size_t>(n - 1) * 3, 3));
    scope.declare(column("cAz", n), Value::text(code));
    scope.declare(column("cCart", n), Value::text(code.empty() ? "" : companyFolder(rt, code)));
  }
}

Value fnBcompaz(Runtime& rt, Args&) {
  // The statements right and the tables are required before the form is shown.
  if (!users::okUte(rt, kStatementsRight) || !data::netAprFile(rt, "semnet\xA7tabe\xA7pdc")) return Value();
  auto& areas = rt.service<dbf::WorkAreas>();
  dbf::AreasCloser closeAll{areas};
  PrivateScope scope(rt);
  declareDefaults(rt, scope);
  std::optional<Value> done = callIfRegistered(rt, forms::names::kDataEntry, {Value::text("bcompaz")});
  // Leaving the form without confirming ends the run, with nothing stored.
  if (!done || !done->isLogical() || !done->asLogical()) return Value();
  Variables& v = rt.service<Variables>();
  std::array<std::string, 5> codes;
  std::string group;
  for (int n = 1; n <= 5; ++n) {
    codes[n - 1] = trimmed(v.text(column("cAz", n)));
    // Each code is padded or cut to three characters, so the group is always fifteen characters
    // long, the layout declareDefaults reads back.
    group += padRight(codes[n - 1], 3).substr(0, 3);
  }
  // The group is stored before the balances are built; a failed write is reported and stops the
  // run.
  if (const common::Outcome stored = storeGroup(rt, group); !stored.ok()) {
    common::tell(rt, stored);
    return Value();
  }
  const MultiCompany m = multiCompanyRecords(rt, codes, v.date("daData"), v.date("aData"));
  if (!m.ok()) {
    common::tell(rt, m);
    return Value();
  }
  if (!m.skipped.empty())
    forms::msgInfo(rt, "Aziende escluse, l'utente non vi \xE8 abilitato:\xA7" + joined(m.skipped, ", "));
  if (!m.unknown.empty()) forms::msgInfo(rt, "Aziende non trovate:\xA7" + joined(m.unknown, ", "));
  // The tables are opened again because multiCompanyRecords closed every area when it put the
  // company back.
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7pdc")) return Value();
  // Only "S" chooses the synthetic layout, by ledger; any other answer prints the analytic one.
  const bool synthetic = v.text("cSint") == "S";
  const std::string kind = synthetic ? "Sintetico" : "Analitico";
  scope.declare("PERIODO", Value::text("Dal " + v.date("daData").format("dd/mm/yyyy") + " al " +
                                       v.date("aData").format("dd/mm/yyyy")));
  scope.declare("CAZIENDE", Value::text(m.heading));
  SheetRun run;
  run.layout = synthetic ? "bcompas" : "bcompaz";
  run.choice.byLedger = synthetic;
  run.choice.sumColumn = true;
  run.sheetTitle = "Stato Patrimoniale multiaziendale " + kind;
  run.incomeTitle = "Conto Economico multiaziendale " + kind;
  const std::string heading = m.heading;
  // The heading is copied into the lambda, which sets it on each section; the six column titles
  // depend on whether the section is the sheet or the income statement.
  run.headings = [heading](SectionPrint& p, bool sheet) {
    p.columnDebit.assign(6, sheet ? "ATTIVO" : "COSTI");
    p.columnCredit.assign(6, sheet ? "PASSIVO" : "RICAVI");
    p.companies = heading;
  };
  printSheets(rt, scope, m.records, run);
  return Value();
}

}  // namespace

void registerMultiCompany(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("BCOMPAZ", fnBcompaz);
  f.add("CTRLCODAZ", fnCtrlCodAz);
}

}  // namespace kob::statements
