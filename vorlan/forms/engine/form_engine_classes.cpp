// Class table entries of forms and form fields.
#include "vorlan/forms/engine/form_engine_classes.h"

#include "platform/lang/classes.h"
#include "vorlan/forms/engine/form_engine.h"

namespace kob::forms {

namespace {

using widgets::ExitState;

// Small wrappers so that each member lambda below fits on one line; they only build text and
// integer Values.
Value text(const std::string& s) { return Value::text(s); }
Value num(int n) { return Value::integer(n); }

// The class "VRL_GETLIST": every member is a read-only getter on the FormEngine, and every method
// receives the call's Args.
void defineForm(ClassTable& t) {
  ClassInfo& c = t.define("VRL_GETLIST");
  // nFrameStyle reports 1 for every form, whatever its frame. cHotKey turns the single hot-key
  // mode character into a one-character text.
  c.memberOf<FormEngine>("cFormName", [](Runtime&, FormEngine& f) { return text(f.formName()); })
      .memberOf<FormEngine>("nExitKey", [](Runtime&, FormEngine& f) { return num(f.exitKey()); })
      .memberOf<FormEngine>("cHotKey", [](Runtime&, FormEngine& f) { return text(std::string(1, f.hotKeyMode())); })
      .memberOf<FormEngine>("cKeyFun", [](Runtime&, FormEngine& f) { return text(f.keyExpression()); })
      .memberOf<FormEngine>("cFormKeys", [](Runtime&, FormEngine& f) { return text(f.formKeys()); })
      .memberOf<FormEngine>("nFrameStyle", [](Runtime&, FormEngine&) { return num(1); })
      .memberOf<FormEngine>("nFrameMode", [](Runtime&, FormEngine& f) { return num(f.frameMode()); })
      .memberOf<FormEngine>("cHeader", [](Runtime&, FormEngine& f) { return text(f.header()); })
      .memberOf<FormEngine>("cFooter", [](Runtime&, FormEngine& f) { return text(f.footer()); })
      .memberOf<FormEngine>("nTop", [](Runtime&, FormEngine& f) { return num(f.top()); })
      .memberOf<FormEngine>("nLeft", [](Runtime&, FormEngine& f) { return num(f.left()); })
      .memberOf<FormEngine>("nRows", [](Runtime&, FormEngine& f) { return num(f.rows()); })
      .memberOf<FormEngine>("nCols", [](Runtime&, FormEngine& f) { return num(f.cols()); })
      .memberOf<FormEngine>("nPos", [](Runtime&, FormEngine& f) { return num(f.activePos()); })
      .methodOf<FormEngine>("ValidateAllGets",
                            [](Runtime&, FormEngine& f, Args&) { return Value::logical(f.validateAllGets()); })
      .methodOf<FormEngine>("Refresh",
                            [](Runtime&, FormEngine& f, Args&) {
                              // Refresh and Reload act on the form itself and give nil to the
                              // expression.
                              f.refresh();
                              return Value();
                            })
      .methodOf<FormEngine>("Reload",
                            [](Runtime&, FormEngine& f, Args&) {
                              f.reload();
                              return Value();
                            })
      .methodOf<FormEngine>("GetPos", [](Runtime&, FormEngine& f, Args& a) { return num(f.getPos(a[0].asText())); })
      .methodOf<FormEngine>("ExitState", [](Runtime&, FormEngine& f, Args& a) {
        // The number returned is the state from before the call. With no field being edited, the
        // form's last exit state is reported and the argument is ignored.
        widgets::FieldEditor* cur = f.current();
        const int was = cur ? static_cast<int>(cur->exitState()) : static_cast<int>(f.lastExitState());
        // A numeric argument is cut to its integer part and cast to ExitState. The call still
        // returns the earlier number, so it both reads and sets.
        if (cur && a[0].isNumber()) cur->setExitState(static_cast<ExitState>(static_cast<int>(a[0].asNumber())));
        return num(was);
      });
}

// The field class "VRL_GET": its text members expose the FieldTexts as written, so cWhen is the
// WHEN expression itself, not its result.
void defineGet(ClassTable& t) {
  ClassInfo& c = t.define("VRL_GET");
  // nInputLen gives nil rather than 0 when no input length is set, so expressions can test it for
  // NIL.
  c.memberOf<VrlGet>("nItem", [](Runtime&, VrlGet& g) { return num(g.item()); })
      .memberOf<VrlGet>("name", [](Runtime&, VrlGet& g) { return text(g.texts().source); })
      .memberOf<VrlGet>("cWhen", [](Runtime&, VrlGet& g) { return text(g.texts().when); })
      .memberOf<VrlGet>("cValid", [](Runtime&, VrlGet& g) { return text(g.texts().valid); })
      .memberOf<VrlGet>("cDecod", [](Runtime&, VrlGet& g) { return text(g.texts().decode); })
      .memberOf<VrlGet>("cKeys", [](Runtime&, VrlGet& g) { return text(g.texts().keys); })
      .memberOf<VrlGet>("cHelp", [](Runtime&, VrlGet& g) { return text(g.texts().help); })
      .memberOf<VrlGet>("cDefault", [](Runtime&, VrlGet& g) { return text(g.texts().defaultExpr); })
      .memberOf<VrlGet>("cNumPict", [](Runtime&, VrlGet& g) { return text(g.numPict()); })
      .memberOf<VrlGet>("nInputLen", [](Runtime&, VrlGet& g) { return g.inputLen() > 0 ? num(g.inputLen()) : Value(); })
      .memberOf<VrlGet>("lNoEnter", [](Runtime&, VrlGet& g) { return Value::logical(g.noEnter()); })
      .memberOf<VrlGet>("hidden", [](Runtime&, VrlGet& g) { return Value::logical(g.hidden()); })
      .memberOf<VrlGet>("lIsMemo", [](Runtime&, VrlGet& g) { return Value::logical(g.isMemo()); })
      .memberOf<VrlGet>("nMemoRows", [](Runtime&, VrlGet& g) { return num(g.memoRows()); })
      .memberOf<VrlGet>("nMemoCols", [](Runtime&, VrlGet& g) { return num(g.memoCols()); })
      .memberOf<VrlGet>("row", [](Runtime&, VrlGet& g) { return num(g.row()); })
      .memberOf<VrlGet>("col", [](Runtime&, VrlGet& g) { return num(g.col()); })
      .methodOf<VrlGet>("varGet", [](Runtime&, VrlGet& g, Args&) { return g.value(); })
      .methodOf<VrlGet>("varPut",
                        [](Runtime&, VrlGet& g, Args& a) {
                          // varPut stores the argument and hands the same value back, as an
                          // assignment would.
                          g.setValue(a[0]);
                          return a[0];
                        })
      .methodOf<VrlGet>("hitTest", [](Runtime&, VrlGet& g, Args& a) {
        // Both coordinates are truncated to integers, row first and column second, before the
        // field's hit test.
        return num(g.hitTest(static_cast<int>(a[0].asNumber()), static_cast<int>(a[1].asNumber())));
      });
}

}  // namespace

// Needs the ClassTable service in the Runtime. Both classes are defined together so that form and
// field objects reach expressions at the same time.
void registerFormClasses(Runtime& rt) {
  ClassTable& t = rt.service<ClassTable>();
  defineForm(t);
  defineGet(t);
}

}  // namespace kob::forms
