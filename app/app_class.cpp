// The application object's class as expressions see it.
#include <functional>

#include "app/app_functions.h"
#include "app/app_object.h"
#include "app/menu/main_menu_loop.h"
#include "platform/console/colortext.h"
#include "platform/lang/classes.h"
#include "vorlan/forms/engine/form_engine_tooltip.h"
#include "vorlan/resources/resource_file.h"

namespace kob::app {
namespace {

using TextMember = std::string VrlApp::*;
using FlagMember = bool VrlApp::*;
using ValueMember = Value VrlApp::*;

// Registers a getter and a setter for a text field; the setter stores a text copy of the assigned
// value.
void textMember(ClassInfo& c, const char* name, TextMember m) {
  c.memberOf<VrlApp>(
      name, [m](Runtime&, VrlApp& a) { return Value::text(a.*m); },
      [m](Runtime&, VrlApp& a, const Value& v) { a.*m = v.textCopy(); });
}

// Flag fields are read as logical values and set through asLogical, so any assigned value is
// turned into true or false.
void flagMember(ClassInfo& c, const char* name, FlagMember m) {
  c.memberOf<VrlApp>(
      name, [m](Runtime&, VrlApp& a) { return Value::logical(a.*m); },
      [m](Runtime&, VrlApp& a, const Value& v) { a.*m = v.asLogical(); });
}

// Value fields are returned and stored whole, with no conversion.
void valueMember(ClassInfo& c, const char* name, ValueMember m) {
  c.memberOf<VrlApp>(
      name, [m](Runtime&, VrlApp& a) { return a.*m; }, [m](Runtime&, VrlApp& a, const Value& v) { a.*m = v; });
}

// SetColor(slot, attribute, asText): a non-numeric slot becomes 0, which setColor treats as out of
// range, returning 0 with no change; a non-numeric attribute only reads the slot. The slots are
// published again after every call, reads included.
Value setColorMethod(Runtime& rt, VrlApp& app, Args& a) {
  std::optional<int> attr;
  if (a[1].isNumber()) attr = static_cast<int>(a[1].asNumber());
  int slot = a[0].isNumber() ? static_cast<int>(a[0].asNumber()) : 0;
  int old = app.setColor(slot, attr);
  app.publishColours(rt);
  // With a true third argument the previous attribute comes back as colour text instead of a
  // number.
  if (a[2].asLogical()) return Value::text(colourText(static_cast<uint8_t>(old)));
  return Value::number(old);
}

// The main menu loop: runs until "Esci" and keeps the error level it ends with.
Value menuModalMethod(Runtime& rt, VrlApp& app, Args& a) {
  std::optional<std::string> colour;
  if (a[0].isText()) colour = a[0].textCopy();
  // The loop's result is kept on the application object as errorLevel, the exit code MAIN returns.
  app.errorLevel = menu::runMainMenuLoop(rt, colour);
  return Value::number(app.errorLevel);
}

Value seekResourceMethod(Runtime& rt, VrlApp&, Args& a) {
  auto& res = rt.service<res::ResourceFile>();
  std::string name = a[0].textCopy();
  // With one argument only seek's result is returned.
  if (a.size() < 2) return Value::number(static_cast<double>(res.seek(rt, name)));
  bool found = false;
  uint64_t before = res.seek(rt, name, &found);
  // With a second argument, whether the name was found is written back into argument 1, and seek's
  // result is still what is returned.
  a.assign(1, Value::logical(found));
  return Value::number(static_cast<double>(before));
}

}  // namespace

void registerAppClass(Runtime& rt) {
  // The class table entry is named VRLAPP, the name VrlApp::className reports and fnThisApp
  // checks.
  ClassInfo& c = rt.service<ClassTable>().define("VRLAPP");
  textMember(c, "cName", &VrlApp::cName);
  // nHandle has a getter only, so expressions can read it but not assign it.
  c.memberOf<VrlApp>("nHandle", [](Runtime&, VrlApp& a) { return Value::number(a.nHandle); });
  flagMember(c, "lLan", &VrlApp::lLan);
  textMember(c, "cUser", &VrlApp::cUser);
  // lHelp is not stored on VrlApp: both directions go to the FormHelp service's flag, shared with
  // the forms.
  c.memberOf<VrlApp>(
      "lHelp", [](Runtime& rt, VrlApp&) { return Value::logical(rt.service<forms::FormHelp>().on); },
      [](Runtime& rt, VrlApp&, const Value& v) { rt.service<forms::FormHelp>().on = v.asLogical(); });
  textMember(c, "cMsKeys", &VrlApp::cMsKeys);
  textMember(c, "cExePath", &VrlApp::cExePath);
  textMember(c, "cDatPath", &VrlApp::cDatPath);
  textMember(c, "cTmpPath", &VrlApp::cTmpPath);
  textMember(c, "cOutPath", &VrlApp::cOutPath);
  textMember(c, "cDocPath", &VrlApp::cDocPath);
  textMember(c, "cLogPath", &VrlApp::cLogPath);
  valueMember(c, "oMainMenu", &VrlApp::oMainMenu);
  textMember(c, "cFont", &VrlApp::cFont);
  textMember(c, "cBrowser", &VrlApp::cBrowser);
  textMember(c, "cColors", &VrlApp::cColors);
  c.methodOf<VrlApp>("SetColor", setColorMethod);
  c.methodOf<VrlApp>("SeekResource", seekResourceMethod);
  c.methodOf<VrlApp>("MenuModal", menuModalMethod);
}

}  // namespace kob::app
