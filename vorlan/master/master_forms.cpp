// VAR_ANAG, INS_ANAG, GEST_ANAG and ARC_ANAG: the code form and the detail
// form of a master maintenance screen.
#include "vorlan/master/master_forms.h"

#include "platform/console/keys.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"

namespace kob::master {
namespace {

// Only a logical true counts. Nil, a number or a text is false, so a form engine that returns
// nothing ends the loop in runMasterMaintenance.
bool isTrue(const Value& v) { return v.isLogical() && v.asLogical(); }

// DATAENTRY on the form; nil when the form engine is missing.
Value dataEntry(Runtime& rt, const std::string& form) {
  return callIfRegistered(rt, "DATAENTRY", {Value::text(form)}).value_or(Value());
}

// Reads _EXITKEY as a number and compares it with the F4 key code. GEST_ANAG uses this as its
// forced flag when it gets no fourth argument, so leaving the code field with F4 skips the code
// form's check.
bool endedWithF4(Runtime& rt) {
  Value* k = rt.service<Variables>().find("_EXITKEY");
  return k && k->isNumber() && static_cast<int>(k->asNumber()) == key::kF4;
}

// Set while GEST_ANAG checks every field of its code form. The check runs
// the code field's own validation again, which is that same GEST_ANAG: the
// nested call lets the field pass and leaves the decision to the outer one.
struct CodeFormCheck {
  // One flag per runtime, shared by every GEST_ANAG call on it.
  bool running = false;
};

class CodeFormCheckScope {
 public:
  // The flag is set here and cleared in the destructor, so an error raised inside ALL_VALID still
  // clears it.
  explicit CodeFormCheckScope(CodeFormCheck& c) : check_(c) { check_.running = true; }
  ~CodeFormCheckScope() { check_.running = false; }
  CodeFormCheckScope(const CodeFormCheckScope&) = delete;
  CodeFormCheckScope& operator=(const CodeFormCheckScope&) = delete;

 private:
  CodeFormCheck& check_;
};

bool codeFormValid(Runtime& rt) {
  CodeFormCheckScope scope(rt.service<CodeFormCheck>());
  // When ALL_VALID is not registered, the result is false.
  return callLogicalIfRegistered(rt, "ALL_VALID", {}, false);
}

bool insideCodeFormCheck(Runtime& rt) { return rt.service<CodeFormCheck>().running; }

bool seekKey(dbf::WorkArea& area, const Value& key, int order) {
  // An order of 0 searches with whatever order the area already has.
  if (order > 0) area.setOrder(order);
  return area.seek(key, false, false) && area.found();
}

// A non-text argument gives an empty form name.
std::string textArg(const Value& v) { return v.isText() ? v.textCopy() : std::string(); }

Value fnVarAnag(Runtime& rt, Args& a) { return editMasterRecord(rt, a[0], textArg(a[1])); }
Value fnInsAnag(Runtime& rt, Args& a) { return insertMasterRecord(rt, a[0], textArg(a[1])); }

Value fnGestAnag(Runtime& rt, Args& a) {
  MasterLookup l;
  l.key = a[0];
  l.form = textArg(a[1]);
  // A non-numeric third argument gives order 0, the controlling order.
  l.order = a[2].isNumber() ? static_cast<int>(a[2].asNumber()) : 0;
  l.forced = a.has(3) ? isTrue(a[3]) : endedWithF4(rt);
  return Value::logical(lookupMasterRecord(rt, l));
}

Value fnArcAnag(Runtime& rt, Args& a) {
  runMasterMaintenance(rt, textArg(a[0]));
  return Value();
}

}  // namespace

Value editMasterRecord(Runtime& rt, const Value& key, const std::string& form) {
  dbf::WorkArea* area = rt.service<dbf::WorkAreas>().current();
  if (!area) return Value::logical(false);
  // fieldPos counts from 1 and gives 0 when the field is missing, so this is -1 for a table
  // without NET_FLG. ACCESSNUM then starts as " ".
  const int counter = area->fieldPos("NET_FLG") - 1;
  PrivateScope scope(rt);
  scope.declare("COD", key);
  scope.declare("ESISTE", Value::logical(true));
  scope.declare("ACCESSNUM", counter >= 0 ? area->get(counter) : Value::text(" "));
  // The record number where the detail form was opened, for a later save to go back to.
  scope.declare("EDIREC", Value::number(area->recno()));
  return dataEntry(rt, form);
}

Value insertMasterRecord(Runtime& rt, const Value& key, const std::string& form) {
  dbf::WorkArea* area = rt.service<dbf::WorkAreas>().current();
  if (!area) return Value::logical(false);
  PrivateScope scope(rt);
  scope.declare("COD", key);
  scope.declare("ESISTE", Value::logical(false));
  // Moves past the last record, for example to record 41 of 40, so the detail form shows blank
  // fields.
  area->goTo(area->table().recCount() + 1);
  return dataEntry(rt, form);
}

bool lookupMasterRecord(Runtime& rt, const MasterLookup& l) {
  // This is the nested call made by the outer call's field check, so the code field passes here.
  if (!l.forced && insideCodeFormCheck(rt)) return true;
  if (!l.forced && !codeFormValid(rt)) return false;
  dbf::WorkArea* area = rt.service<dbf::WorkAreas>().current();
  if (!area) return false;
  // The detail form's result is not used: every path after the checks returns false.
  if (seekKey(*area, l.key, l.order))
    editMasterRecord(rt, l.key, l.form);
  else
    insertMasterRecord(rt, l.key, l.form);
  return false;
}

void runMasterMaintenance(Runtime& rt, const std::string& codeForm) {
  // DATAENTRY is repeated while it returns true.
  while (isTrue(dataEntry(rt, codeForm))) {
  }
  rt.service<dbf::WorkAreas>().closeAll();
}

void registerMasterFormFunctions(Runtime& rt) {
  FunctionRegistry& r = rt.functions();
  r.add("VAR_ANAG", fnVarAnag);
  r.add("INS_ANAG", fnInsAnag);
  r.add("GEST_ANAG", fnGestAnag);
  r.add("ARC_ANAG", fnArcAnag);
}

}  // namespace kob::master
