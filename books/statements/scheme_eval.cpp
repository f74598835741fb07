// The evaluation of a reclassification scheme.
#include "books/statements/scheme_eval.h"

#include "books/statements/sheet_source.h"
#include "platform/core/cents.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "vorlan/data/document_writer.h"

namespace kob::statements {
namespace {

struct RoundingRule {
  std::vector<const char*> minus;  // the difference: first less the others
  const char* set;                 // row set to it (nullptr: none)
  std::vector<const char*> addTo;  // rows it is added to when not 0
};

const std::vector<RoundingRule>& rulesOf(const std::string& type) {
  static const std::vector<RoundingRule> cee = {{{"00385", "00570"}, "00442", {"00443", "00455", "00570"}},
                                                {{"00835", "00830", "00825"}, nullptr, {"00740", "00743", "00750", "00825"}}};
  static const std::vector<RoundingRule> xbr = {{{"03850", "05700"}, "04420", {"04430", "04550", "05700"}},
                                                {{"08350", "08300", "08250"}, nullptr, {"07400", "07430", "07500", "08250"}}};
  static const std::vector<RoundingRule> none;
  return type == "CEE" ? cee : type == "XBR" ? xbr : none;
}

struct SchemeRow {
  uint32_t recno;
  std::string row, formula;
};

}  // namespace

void applyRoundingRows(const std::string& type, RowValues& values) {
  for (const RoundingRule& r : rulesOf(type)) {
    double diff = values[r.minus[0]];
    for (size_t i = 1; i < r.minus.size(); ++i) diff -= values[r.minus[i]];
    if (r.set) values[r.set] = diff;
    if (diff != 0)
      for (const char* row : r.addTo) values[row] += diff;
  }
}

double storedValue(const std::string& type, double value) {
  return roundHalfAway(value, type == "CEE" || type == "XBR" ? 0 : 2);
}

AccountSum sumPrefix(Runtime& rt, const std::string& prefix, const std::string& subFilter, const std::string& row,
                     std::string& anomalies, std::vector<UsedAccount>& used) {
  auto& areas = rt.service<dbf::WorkAreas>();
  dbf::WorkArea& prs = *areas.find("prs");
  dbf::WorkArea& pdc = *areas.find("pdc");
  AccountSum s;
  s.groupType = trimmed(chartField(pdc, (prefix + "      ").substr(0, 2) + "    ", "TIPO"));
  const std::string key = "G" + prefix, filter = trimmed(subFilter);
  int64_t sum = 0;
  prs.setOrder(1);
  prs.seek(Value::text(key), true, false);
  for (; !prs.eof() && (prs.text("CONTIP") + prs.text("CODICE")).starts_with(key); prs.skip(1)) {
    if (!filter.empty() && !prs.text("SCONTO").starts_with(filter)) continue;
    const Cents debit = prs.cents("EDARE"), credit = prs.cents("EAVERE");
    const int64_t balance = (debit - credit).count();
    const std::string code = prs.text("CODICE");
    if ((balance > 0 && s.groupType == "2") || (balance < 0 && s.groupType == "1"))
      anomalies += code + " " + trimmed(chartField(pdc, code, "DENOMI")) + "\n";
    sum += balance;
    used.push_back({row, code, debit.amount(), credit.amount()});
  }
  s.sum = Cents::whole(sum).amount();
  return s;
}

SchemeRun evaluateScheme(Runtime& rt, const std::string& type, const std::string& subFilter) {
  SchemeRun run;
  dbf::WorkArea& rcl = *rt.service<dbf::WorkAreas>().find("rcl");
  std::vector<SchemeRow> rows;
  rcl.setOrder(1);
  rcl.seek(Value::text(type), true, false);
  for (; !rcl.eof() && rcl.text("TIPO") == type; rcl.skip(1)) {
    rows.push_back({rcl.recno(), rcl.text("RIGA"), rcl.text("FORM")});
    run.values[rcl.text("RIGA")] = rcl.number("VALAC");
  }
  run.found = !rows.empty();
  if (!run.found) return run;
  if (dbf::WorkArea* prr = rt.service<dbf::WorkAreas>().find("prr")) prr->zap();
  for (const SchemeRow& r : rows) {
    FormulaSources sources;
    sources.accounts = [&](const std::string& prefix) {
      return sumPrefix(rt, prefix, subFilter, r.row, run.anomalies, run.used);
    };
    sources.row = [&](const std::string& n) {
      auto it = run.values.find(n);
      return it == run.values.end() ? 0.0 : it->second;
    };
    const FormulaResult f = evaluateFormula(r.formula, sources);
    if (f.divisionByZero) run.alerts.push_back("\xA7" "Attenzione!\xA7" "Divisore = 0  nelle Formula:\xA7" + r.row);
    if (!f.ok) {
      run.alerts.push_back("\xA7" "Attenzione!\xA7" "Errore nella Formula:\xA7\xA7" + r.row + " " + f.badRest);
      continue;
    }
    run.values[r.row] = storedValue(type, f.value);
  }
  applyRoundingRows(type, run.values);
  data::Document doc;
  for (const SchemeRow& r : rows) doc.replace("rcl", r.recno, {{"VALAC", Value::number(run.values[r.row], 15, 2)}});
  for (const UsedAccount& u : run.used)
    doc.append("prr", {{"RIGA", Value::text(u.row)},
                       {"CODICE", Value::text(u.code)},
                       {"DARE", Value::number(u.debit, 12, 2)},
                       {"AVERE", Value::number(u.credit, 12, 2)}});
  static_cast<common::Outcome&>(run) = common::Outcome::of(data::DocumentWriter(rt).write(doc));
  return run;
}

}  // namespace kob::statements
