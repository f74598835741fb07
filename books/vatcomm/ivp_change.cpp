// The change of a stored settlement communication.
#include "books/vatcomm/ivp_change.h"

#include "books/common/outcome_box.h"
#include "books/vatcomm/ivp_register.h"
#include "books/vatcomm/liq_keys.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/forms_names.h"
#include "vorlan/forms/lookup_tables.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::vatcomm {
namespace {

// An amount as a number of 12 digits with 2 decimals, the format of the VP cells.
Value money(Cents c) { return Value::number(c.amount(), 12, 2); }

// `i` is the 1-based VP index used in the form; a cell that is not a number reads as zero.
Cents cents(const Value& vp, size_t i) {
  const Value v = vp.asArray()->items.at(i - 1);
  return v.isNumber() ? Cents::of(v.asNumber()) : Cents();
}

std::string text(const Value& vp, size_t i) {
  const Value v = vp.asArray()->items.at(i - 1);
  // Only trailing blanks are removed, so the one-blank placeholders written by vpOf read back as
  // empty.
  std::string s = v.isText() ? v.textCopy() : "";
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

Value* vpVariable(Runtime& rt) {
  Value* vp = rt.service<Variables>().find("VP");
  // Null unless VP is an array of at least 16 cells, so the form checks do nothing outside this
  // screen.
  return vp && vp->isArray() && vp->asArray()->items.size() >= 16 ? vp : nullptr;
}

bool ltrim(Runtime& rt) {
  const Value* v = rt.service<Variables>().find("LTRIM");
  return v && v->isLogical() && v->asLogical();
}

}  // namespace

// The cells follow VP indexes 1 to 16. An empty events or method text is written as one blank,
// because the form's fields need text.
Value vpOf(const vat::IvpModule& m) {
  std::vector<Value> vp{Value::number(m.period, 2, 0), money(m.active),       money(m.passive),
                        money(m.chargeable),           money(m.deducted),     money(m.balance),
                        money(m.previousDebt),         money(m.previousCredit), money(m.previousYearCredit),
                        money(m.autoEu),               money(m.taxCredits),   money(m.interest),
                        money(m.advance),              money(m.amount),       Value::text(m.events.empty() ? " " : m.events),
                        Value::text(m.method.empty() ? " " : m.method)};
  return Value::array(std::move(vp));
}

vat::IvpModule moduleOf(const Value& vp, bool quarter) {
  vat::IvpModule m;
  const Value p = vp.asArray()->items.at(0);
  m.period = p.isNumber() ? static_cast<int>(p.asNumber()) : 0;
  m.quarter = quarter;
  m.active = cents(vp, 2);
  m.passive = cents(vp, 3);
  m.chargeable = cents(vp, 4);
  m.deducted = cents(vp, 5);
  m.balance = cents(vp, 6);
  m.previousDebt = cents(vp, 7);
  m.previousCredit = cents(vp, 8);
  m.previousYearCredit = cents(vp, 9);
  m.autoEu = cents(vp, 10);
  m.taxCredits = cents(vp, 11);
  m.interest = cents(vp, 12);
  m.advance = cents(vp, 13);
  m.amount = cents(vp, 14);
  m.events = text(vp, 15);
  // The method is kept only when an advance is present; with a zero advance it is dropped.
  m.method = m.advance == Cents() ? "" : text(vp, 16);
  return m;
}

void recomputeFinal(Value& vp, bool quarter) {
  const Value p = vp.asArray()->items.at(0);
  const int period = p.isNumber() ? static_cast<int>(p.asNumber()) : 0;
  // Quarter 4 or later of a quarterly module keeps the typed VP14.
  if (quarter && period >= 4) return;
  // VP14 = VP6 + VP7 - VP8 - VP9 - VP10 - VP11 + VP12 - VP13. For example, 1000 + 0 - 200 - 0 - 0
  // - 0 + 0 - 100 gives 700, written to index 13.
  const Cents final = cents(vp, 6) + cents(vp, 7) - cents(vp, 8) - cents(vp, 9) - cents(vp, 10) - cents(vp, 11) +
                      cents(vp, 12) - cents(vp, 13);
  vp.asArray()->items.at(13) = money(final);
}

void changeScreen(Runtime& rt) {
  dbf::WorkArea* liq = rt.service<dbf::WorkAreas>().find("liq");
  if (!liq || liq->eof()) return;
  const LiqRecord r = LiqKeys::read(*liq);
  const std::vector<vat::IvpModule> modules = vat::readModules(r.xml);
  // Only a file with exactly one readable module can be changed.
  if (modules.size() != 1) {
    forms::msgStop(rt, "La comunicazione registrata non \xE8 leggibile.", "ERRORE");
    return;
  }
  PrivateScope scope(rt);
  scope.declare("VP", vpOf(modules[0]));
  scope.declare("LTRIM", Value::logical(modules[0].quarter));
  const std::optional<Value> done = callIfRegistered(rt, forms::names::kDataEntry, {Value::text("liquiva")});
  if (!done || !done->isLogical() || !done->asLogical()) return;
  (void)common::tell(rt, IvpRegister(rt).change(r.recno, moduleOf(*vpVariable(rt), modules[0].quarter)));
}

void registerChangeFunctions(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("IVPSIVA", [](Runtime& rt, Args&) {
    if (Value* vp = vpVariable(rt)) {
      // VP6 (index 5) is VP4 minus VP5; VP14 then follows from it.
      vp->asArray()->items.at(5) = money(cents(*vp, 4) - cents(*vp, 5));
      recomputeFinal(*vp, ltrim(rt));
    }
    return Value::logical(true);
  });
  f.add("IVPSVER", [](Runtime& rt, Args&) {
    if (Value* vp = vpVariable(rt)) recomputeFinal(*vp, ltrim(rt));
    return Value::logical(true);
  });
  f.add("LKPMETIVP", [](Runtime& rt, Args&) {
    return Value::logical(forms::lookupIntoField(rt, {"TAB_MI", "Tipo metodo", "", 1}));
  });
}

}  // namespace kob::vatcomm
