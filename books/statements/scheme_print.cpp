// The reclassified statement and its reconciliation.
#include "books/statements/scheme_print.h"

#include <map>

#include "books/common/outcome_box.h"
#include "books/statements/balance_sheets.h"
#include "books/statements/sheet_print.h"
#include "books/statements/sheet_source.h"
#include "platform/core/cents.h"
#include "platform/core/text.h"
#include "platform/dbf/areas_closer.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/report/report_functions.h"
#include "vorlan/users/user_login.h"
#include "vorlan/forms/forms_names.h"

namespace kob::statements {
namespace {

// The row under which accounts no row used are appended to `prr`. reconciliation compares against
// it to print their heading.
constexpr const char* kUnused = "!!!!!";

Value amount(double v) { return Value::number(v, 16, 2); }

// Rows with a blank RIGA are always skipped. `formula` records whether FORM is non-blank, and
// printScheme uses it to choose the description width.
std::vector<SchemeLine> schemeLines(dbf::WorkArea& rcl, const std::string& type, bool printedOnly) {
  std::vector<SchemeLine> out;
  rcl.setOrder(1);
  rcl.seek(Value::text(type), true, false);
  for (; !rcl.eof() && rcl.text("TIPO") == type; rcl.skip(1)) {
    const std::string row = rcl.text("RIGA");
    if (trimmed(row).empty()) continue;
    const double current = rcl.number("VALAC"), previous = rcl.number("VALAP1");
    if (printedOnly && !rowPrints(rcl.text("STAMPA"), row, current, previous)) continue;
    out.push_back({row, trimmed(rcl.text("DESCR")), !trimmed(rcl.text("FORM")).empty(), current, previous});
  }
  return out;
}

void print(Runtime& rt, PrivateScope& scope, const std::string& layout, const std::vector<std::vector<Value>>& cols,
           const std::vector<const char*>& names, const std::string& device) {
  // `cols` must have at least as many columns as `names`: each column is declared as an array
  // under its name, and nRiga starts the report at 1.
  for (size_t i = 0; i < names.size(); ++i) scope.declare(names[i], Value::array(cols[i]));
  scope.declare("nRiga", Value::number(1));
  report::PrintRequest request;
  request.layout = layout;
  request.device = Value::text(device);
  report::dataPrint(rt, request);
}

void printScheme(Runtime& rt, PrivateScope& scope, const std::vector<SchemeLine>& lines, bool stamped,
                 const std::string& device) {
  std::vector<std::vector<Value>> cols(5);
  for (const SchemeLine& l : lines) {
    cols[0].push_back(Value::text(l.row));
    // The stamped layout allows 70 characters for a formula row and 89 for any other. The plain
    // layout allows 32.
    cols[1].push_back(Value::text(stamped ? l.text.substr(0, l.formula ? 70 : 89) : l.text.substr(0, 32)));
    cols[2].push_back(amount(l.current));
    cols[3].push_back(amount(l.previous));
    // The variation is current less previous; for example 120 and 100 give 20.
    cols[4].push_back(amount(l.current - l.previous));
  }
  print(rt, scope, stamped ? "bilricb" : "bilric", cols, {"aRiga", "aDescr", "aAc", "aAp", "aVar"}, device);
}

void printRecon(Runtime& rt, PrivateScope& scope, const std::vector<ReconLine>& lines, const std::string& device) {
  std::vector<std::vector<Value>> cols(5);
  for (const ReconLine& l : lines) {
    cols[0].push_back(Value::text(std::string(1, l.kind)));
    cols[1].push_back(Value::text(l.code));
    cols[2].push_back(Value::text(l.text));
    cols[3].push_back(amount(l.debit));
    cols[4].push_back(amount(l.credit));
  }
  print(rt, scope, "prorac", cols, {"aTipo", "aCodice", "aDescr", "aImpDa", "aImpAv"}, device);
}

// The "G" accounts with a balance that no row used, into `prr` as "!!!!!".
std::vector<UsedAccount> unusedAccounts(Runtime& rt, const std::vector<UsedAccount>& used) {
  // Only the account code is checked, so an account used under any row is never listed as unused.
  std::map<std::string, bool> seen;
  for (const UsedAccount& u : used) seen[u.code] = true;
  std::vector<UsedAccount> out;
  for (const ExcessRecord& r : excessRecords(*rt.service<dbf::WorkAreas>().find("prs")))
    if (!r.zero() && !seen.count(r.code))
      out.push_back({kUnused, r.code, Cents::whole(r.debit[0]).amount(), Cents::whole(r.credit[0]).amount()});
  return out;
}

Value fnPrg2322(Runtime& rt, Args&) {
  // The flow is rights and areas, then the entry form for TIPRCL, TIPSTA and CODSCO, then
  // evaluation and its write, then the printout, and only on request the unused accounts and the
  // reconciliation.
  if (!users::okUte(rt, kStatementsRight) ||
      !data::netAprFile(rt, "semnet\xA7tabe\xA7pdc\xA7*prr\xA7prs\xA7*rcl"))
    return Value();
  auto& areas = rt.service<dbf::WorkAreas>();
  // Closes the areas on every return below.
  dbf::AreasCloser closeAll{areas};
  PrivateScope scope(rt);
  const std::optional<SheetPeriod> period = stampPeriod(*areas.find("prs"));
  scope.declare("PERIODO", Value::text(period ? period->text() : ""));
  Value& type = scope.declare("TIPRCL", Value::text("   "));
  Value& stamped = scope.declare("TIPSTA", Value::text("N"));
  Value& sub = scope.declare("CODSCO", Value::text(std::string(6, ' ')));
  std::optional<Value> done = callIfRegistered(rt, forms::names::kDataEntry, {Value::text("preprcb")});
  // A form that is cancelled or does not return a true logical ends here.
  if (!done || !done->isLogical() || !done->asLogical()) return Value();
  // The type is padded or cut to three characters; for example "CE" becomes "CE ".
  const std::string t = padRight(type.textCopy(), 3).substr(0, 3);
  scope.declare("TITOLO", Value::text("Bilancio Riclassificato (" + t + ") " + companyName(rt)));
  // The year comes from the period's last date, or from today without a period. The previous
  // column is labelled with the year before.
  const int year = period ? period->last.year() : Date::today().year();
  scope.declare("cAnno", Value::text("Eserc." + std::to_string(year)));
  scope.declare("cAnnoP", Value::text("Eserc." + std::to_string(year - 1)));
  const SchemeRun run = evaluateScheme(rt, t, sub.textCopy());
  if (!run.found) return Value();
  for (const std::string& alert : run.alerts) forms::msgStop(rt, alert);
  // When the evaluation's write failed, nothing is printed.
  if (!run.ok()) {
    common::tell(rt, run);
    return Value();
  }
  if (!run.anomalies.empty())
    forms::msgStop(rt, "Inversione di segno nei seguenti conti\n" + run.anomalies, "ANOMALIE RISCONTRATE");
  const std::optional<std::string> device = report::outputDevice(rt, "*");
  if (!device) return Value();
  const std::vector<SchemeLine> lines = schemeLines(*areas.find("rcl"), t, true);
  printScheme(rt, scope, lines, stamped.textCopy() == "S", *device);
  // Answering no ends here, with nothing appended to `prr`.
  if (!forms::msgYesNo(rt, "\xA7Stampa del prospetto\xA7\xA7" "di raccordo?\xA7")) return Value();
  const std::vector<UsedAccount> unused = unusedAccounts(rt, run.used);
  data::Document doc;
  for (const UsedAccount& u : unused)
    doc.append("prr", {{"RIGA", Value::text(u.row)}, {"CODICE", Value::text(u.code)},
                       {"DARE", Value::number(u.debit, 12, 2)}, {"AVERE", Value::number(u.credit, 12, 2)}});
  if (const common::Outcome out = common::Outcome::of(data::DocumentWriter(rt).write(doc)); !out.ok()) {
    common::tell(rt, out);
    return Value();
  }
  // The evaluation's accounts come first and the unused ones last, so the "!!!!!" group closes the
  // reconciliation.
  std::vector<UsedAccount> all = run.used;
  all.insert(all.end(), unused.begin(), unused.end());
  dbf::WorkArea& pdc = *areas.find("pdc");
  scope.declare("TITOLO", Value::text("Prospetto di Raccordo riclassificazione " + t + " Az.:" + companyName(rt)));
  printRecon(rt, scope,
             reconciliation(schemeLines(*areas.find("rcl"), t, false), all,
                            [&pdc](const std::string& code) { return trimmed(chartField(pdc, code, "DENOMI")); }),
             *device);
  return Value();
}

}  // namespace

// "S" always prints and "N" never does. Any other value prints a non-blank row whose current and
// previous values do not sum to 0, so 5 and -5 are hidden.
bool rowPrints(const std::string& stampa, const std::string& row, double current, double previous) {
  if (stampa == "S") return true;
  if (stampa == "N") return false;
  return !trimmed(row).empty() && current + previous != 0;
}

std::vector<ReconLine> reconciliation(const std::vector<SchemeLine>& rows, const std::vector<UsedAccount>& used,
                                      const std::function<std::string(const std::string&)>& accountName) {
  // Holds pointers into `rows`, which must outlive this call.
  std::map<std::string, const SchemeLine*> byRow;
  for (const SchemeLine& r : rows) byRow[r.row] = &r;
  std::vector<ReconLine> out;
  int64_t allDebit = 0, allCredit = 0, debit = 0, credit = 0;
  std::string current;
  // Emits the total of the open group; nothing is emitted before the first group.
  auto closeRow = [&] {
    if (current.empty()) return;
    out.push_back({'T', "", "Totale: ", Cents::whole(debit).amount(), Cents::whole(credit).amount()});
    current.clear();
    debit = credit = 0;
  };
  for (const UsedAccount& u : used) {
    const Cents d = Cents::of(u.debit), c = Cents::of(u.credit);
    // An account whose debit equals its credit in cents is skipped entirely and opens no group.
    if (d == c) continue;
    // A group opens each time the row changes between consecutive entries, so a row that appears
    // twice apart gives two groups.
    if (u.row != current) {
      closeRow();
      current = u.row;
      auto it = byRow.find(u.row);
      if (u.row == kUnused)
        out.push_back({'R', "", "!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!! CONTO NON COLLEGATO", 0, 0});
      else
        out.push_back({'R', u.row, it == byRow.end() ? "" : it->second->text, it == byRow.end() ? 0 : it->second->current, 0});
    }
    out.push_back({'A', u.code, accountName(u.code), d.amount(), c.amount()});
    // The totals are kept as whole cents, so summing many amounts adds no rounding.
    debit += d.count();
    credit += c.count();
    allDebit += d.count();
    allCredit += c.count();
  }
  closeRow();
  // The grand totals are always emitted, even when no account was listed.
  out.push_back({'G', "", "Totali Generali prg:", Cents::whole(allDebit).amount(), Cents::whole(allCredit).amount()});
  return out;
}

void registerSchemePrint(Runtime& rt) { rt.functions().add("PRG2322", fnPrg2322); }

}  // namespace kob::statements
