// The reclassification schemes' functions by name.
#include "books/statements/scheme_functions.h"

#include "books/common/outcome_box.h"
#include "books/statements/scheme_eval.h"
#include "books/statements/statements_names.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/variables.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::statements {
namespace {

// A value that is not text reads as an empty string, so an anomalies argument that is not text
// starts empty.
std::string textOf(const Value& v) { return v.isText() ? v.textCopy() : std::string(); }

// The alerts of a run, then its outcome; true when it wrote.
bool tellRun(Runtime& rt, const SchemeRun& run) {
  // Every alert is shown before the outcome of the write.
  for (const std::string& alert : run.alerts) forms::msgStop(rt, alert);
  if (!run.ok()) common::tell(rt, run);
  return run.ok();
}

// ELABORABILANCIO(type, @anomalies).
Value fnElaboraBilancio(Runtime& rt, Args& a) {
  // When the type has no records, the result is false and the anomalies argument is left
  // untouched. Otherwise the result is true even when the write failed.
  const SchemeRun run = evaluateScheme(rt, textOf(a[0]), rt.service<Variables>().text("CODSCO"));
  if (!run.found) return Value::logical(false);
  a.assign(1, Value::text(textOf(a[1]) + run.anomalies));
  tellRun(rt, run);
  dbf::WorkArea& rcl = *rt.service<dbf::WorkAreas>().find("rcl");
  // Leaves `rcl` positioned on the type once the evaluation is done.
  rcl.seek(Value::text(textOf(a[0])), true, false);
  return Value::logical(true);
}

// BILRIC(@anomalies): the current row of `rcl` evaluated and stored.
Value fnBilRic(Runtime& rt, Args& a) {
  auto& areas = rt.service<dbf::WorkAreas>();
  dbf::WorkArea& rcl = *areas.find("rcl");
  const std::string type = rcl.text("TIPO"), row = rcl.text("RIGA");
  std::string anomalies;
  std::vector<UsedAccount> used;
  FormulaSources sources;
  // Each account prefix records its accounts under this row into a local `used`, and the anomalies
  // it finds are appended to the first argument.
  sources.accounts = [&](const std::string& prefix) {
    return sumPrefix(rt, prefix, rt.service<Variables>().text("CODSCO"), row, anomalies, used);
  };
  // Each row lookup seeks away from this record. Going back to it keeps `rcl` on the row being
  // evaluated after every lookup.
  const uint32_t here = rcl.recno();
  sources.row = [&](const std::string& n) {
    // The key is the type followed by the five-digit row, for example "CEE"+"00010". A row that is
    // not found gives 0.
    const bool found = rcl.seek(Value::text(type + n), false, false) && rcl.found();
    const double v = found ? rcl.number("VALAC") : 0;
    rcl.goTo(here);
    return v;
  };
  const FormulaResult f = evaluateFormula(rcl.text("FORM"), sources);
  a.assign(0, Value::text(textOf(a[0]) + anomalies));
  // A division by 0 is reported but the value is still stored, because the running value became 0
  // at that point and the remaining items went on from there.
  if (f.divisionByZero) forms::msgStop(rt, "\xA7" "Attenzione!\xA7" "Divisore = 0  nelle Formula:\xA7" + row);
  // A bad formula stores nothing and returns false.
  if (!f.ok) {
    forms::msgStop(rt, "\xA7" "Attenzione!\xA7" "Errore nella Formula:\xA7\xA7" + row + " " + f.badRest);
    return Value::logical(false);
  }
  data::Document doc;
  // The value is stored in the form the scheme's type keeps through storedValue, for example whole
  // euros for "CEE".
  doc.replace("rcl", here, {{"VALAC", Value::number(storedValue(type, f.value), 15, 2)}});
  const common::Outcome out = common::Outcome::of(data::DocumentWriter(rt).write(doc));
  if (!out.ok()) common::tell(rt, out);
  return Value::logical(out.ok());
}

// SOMMAPRG(prefix, sub-account prefix, @group type, @anomalies).
Value fnSommaPrg(Runtime& rt, Args& a) {
  std::string anomalies;
  std::vector<UsedAccount> used;
  dbf::WorkArea* rcl = rt.service<dbf::WorkAreas>().find("rcl");
  // Works without `rcl` open: the accounts are then recorded under an empty row.
  const AccountSum s = sumPrefix(rt, textOf(a[0]), textOf(a[1]), rcl ? rcl->text("RIGA") : "", anomalies, used);
  a.assign(2, Value::text(s.groupType));
  a.assign(3, Value::text(textOf(a[3]) + anomalies));
  return Value::number(s.sum, 15, 2);
}

// OPERATORE(running, operand, operator).
Value fnOperatore(Runtime& rt, Args& a) {
  bool byZero = false;
  const std::string op = textOf(a[2]);
  // Operands that are not numbers count as 0 and an empty operator counts as "+". Any other
  // character also adds, through the default case of applyOperator.
  const double v = applyOperator(a[0].isNumber() ? a[0].asNumber() : 0, a[1].isNumber() ? a[1].asNumber() : 0,
                                 op.empty() ? '+' : op[0], byZero);
  if (byZero) forms::msgStop(rt, "\xA7" "Attenzione!\xA7" "Divisore = 0  nelle Formula:\xA7");
  return Value::number(v, 15, 2);
}

Value fnNParse(Runtime&, Args& a) { return Value::number(static_cast<double>(nparse(textOf(a[0])))); }

// The rounding rows of a fixed scheme applied to the values stored in `rcl`.
Value roundingRows(Runtime& rt, const std::string& type) {
  // Reads every row of the type in index order 1 and applies the fixed rounding rows. It then
  // writes VALAC back for every row of the type, changed or not, in one document.
  dbf::WorkArea& rcl = *rt.service<dbf::WorkAreas>().find("rcl");
  RowValues values;
  std::map<std::string, uint32_t> recnos;
  rcl.setOrder(1);
  rcl.seek(Value::text(type), true, false);
  for (; !rcl.eof() && rcl.text("TIPO") == type; rcl.skip(1)) {
    values[rcl.text("RIGA")] = rcl.number("VALAC");
    recnos[rcl.text("RIGA")] = rcl.recno();
  }
  applyRoundingRows(type, values);
  data::Document doc;
  for (const auto& [row, recno] : recnos) doc.replace("rcl", recno, {{"VALAC", Value::number(values[row], 15, 2)}});
  const common::Outcome out = common::Outcome::of(data::DocumentWriter(rt).write(doc));
  if (!out.ok()) common::tell(rt, out);
  return Value();
}

Value fnCeeArrot(Runtime& rt, Args&) { return roundingRows(rt, "CEE"); }
Value fnXbrArrot(Runtime& rt, Args&) { return roundingRows(rt, "XBR"); }

}  // namespace

void registerSchemeFunctions(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add(names::kElaboraBilancio, fnElaboraBilancio);
  f.add("BILRIC", fnBilRic);
  f.add(names::kSommaPrg, fnSommaPrg);
  f.add("OPERATORE", fnOperatore);
  f.add("NPARSE", fnNParse);
  f.add("CEEARROT", fnCeeArrot);
  f.add("XBRARROT", fnXbrArrot);
}

}  // namespace kob::statements
