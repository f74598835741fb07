// The application shell's functions by name.
#include "app/app_functions.h"

#include <ctime>

#include "app/app_registry.h"
#include "app/customise_functions.h"
#include "app/error_system.h"
#include "app/error_text.h"
#include "app/screenshot.h"
#include "app/value_text.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "vorlan/util/framework_error.h"
#include "vorlan/util/path_normalize.h"
#include "platform/lang/named_call.h"

namespace kob::app {
namespace {

// THISAPP([oApp[, lMustExist]]): an object of class VRLAPP is registered; once an object is
// registered, any object argument calls registerApp again (null when it is not a VRLAPP), which
// raises error 1999. lMustExist defaults to true, so with nothing registered error 1998 is raised.
Value fnThisApp(Runtime& rt, Args& a) {
  auto& reg = rt.service<AppRegistry>();
  if (a[0].isObject()) {
    auto* app = a[0].asObject()->className() == "VRLAPP" ? static_cast<VrlApp*>(a[0].asObject()) : nullptr;
    if (reg.appRef() || app) reg.registerApp(Ref<VrlApp>(app));
  }
  bool mustExist = a.has(1) ? a[1].asLogical() : true;
  VrlApp* app = reg.app(mustExist);
  return app ? Value::object(Ref<Object>(app)) : Value();
}

Value fnErrorSys(Runtime& rt, Args&) {
  rt.service<ErrorSystem>().install();
  return Value();
}

// dynamic_cast gives null for an object of another class, which callers treat as no error object.
ErrorObject* errorArg(const Args& a, int i) {
  return a[i].isObject() ? dynamic_cast<ErrorObject*>(a[i].asObject()) : nullptr;
}

// DEFERROR(oErr, lThrow): a true second argument throws the error as an unwind; otherwise the
// error system handles it and its result, or false when it gives none, is returned. A non-error
// first argument gives false.
Value fnDefError(Runtime& rt, Args& a) {
  ErrorObject* e = errorArg(a, 0);
  if (!e) return Value::logical(false);
  if (a[1].asLogical()) throw ErrorUnwind(Ref<ErrorObject>(e));
  auto result = rt.service<ErrorSystem>().handle(*e, false);
  return result ? *result : Value::logical(false);
}

// VRLSYSERR builds a framework error from a number, three texts and a number, then handles it as
// DEFERROR does without throwing.
Value fnVrlSysErr(Runtime& rt, Args& a) {
  Ref<ErrorObject> e = util::frameworkError(static_cast<int>(a[0].asNumber()), a[1].textCopy(), a[2].textCopy(),
                                      a[3].textCopy(), static_cast<int>(a[4].asNumber()));
  auto result = rt.service<ErrorSystem>().handle(*e, false);
  return result ? *result : Value::logical(false);
}

Value fnErrMsg(Runtime&, Args& a) {
  ErrorObject* e = errorArg(a, 0);
  return Value::text(e ? errorMessageText(*e) : std::string());
}

Value fnTraceNow(Runtime& rt, Args& a) {
  return Value::text(traceText(rt, a[0].isNumber() ? static_cast<int>(a[0].asNumber()) : 0));
}

Value fnGetDynVars(Runtime& rt, Args& a) {
  // A number means public only when it is 1; a text means public when it starts with "PUB" in any
  // case, so "public" is public and "PRIVATE" or 2 are private.
  bool isPublic = a[0].isNumber() ? a[0].asNumber() == 1 : upperName(a[0].asText()).starts_with("PUB");
  return Value::text(dynamicVarsText(rt, isPublic ? VarScope::kPublic : VarScope::kPrivate));
}

Value fnGetRelations(Runtime& rt, Args& a) {
  auto& areas = rt.service<dbf::WorkAreas>();
  // A numeric argument picks that work area, anything else the current one; no such area gives
  // empty text.
  dbf::WorkArea* area = a[0].isNumber() ? areas.area(static_cast<int>(a[0].asNumber())) : areas.current();
  return Value::text(area ? relationsText(rt, *area) : std::string());
}

Value fnListSets(Runtime& rt, Args&) { return Value::text(settingsText(rt)); }

Value fnCStr(Runtime&, Args& a) { return Value::text(valueShortText(a[0])); }

Value fnPathNormalize(Runtime&, Args& a) { return Value::text(util::pathNormalize(a[0].asText())); }

// The name is output folder + safe program name + "_screen_" + local time as yyyymmddhhmmss +
// ".png". app(false) raises nothing: without an application object the folder is empty and the
// name comes from the error system.
std::string screenshotName(Runtime& rt) {
  VrlApp* app = rt.service<AppRegistry>().app(false);
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &tm);
  std::string folder = app ? app->cOutPath : std::string();
  std::string name = app ? app->cName : rt.service<ErrorSystem>().programName();
  return folder + fileNameSafe(name) + "_screen_" + stamp + ".png";
}

// VRL_SCREENSHOT: to the file given, or (the key Ctrl+F1) to a new file of
// the output folder, whose place is then told to the user.
Value fnScreenshot(Runtime& rt, Args& a) {
  // A non-empty text argument saves there and tells the user nothing.
  if (a[0].isText() && !a[0].asText().empty()) return Value::logical(Screenshot::save(rt, a[0].textCopy()));
  const std::string file = screenshotName(rt);
  const bool saved = Screenshot::save(rt, file);
  // The message goes through VRL_MSGINFO or VRL_MSGSTOP only when that function is registered; the
  // result is returned either way.
  if (saved)
    callIfRegistered(rt, "VRL_MSGINFO", {Value::text("Schermata salvata nel file\n" + file), Value::text("Screenshot")});
  else
    callIfRegistered(rt, "VRL_MSGSTOP",
                     {Value::text("Impossibile salvare la schermata nel file\n" + file), Value::text("Screenshot")});
  return Value::logical(saved);
}

}  // namespace

void registerAppFunctions(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("THISAPP", fnThisApp);
  f.add("ERRORSYS", fnErrorSys);
  f.add("DEFERROR", fnDefError);
  f.add("VRLSYSERR", fnVrlSysErr);
  f.add("ERRMSG", fnErrMsg);
  f.add("TRACENOW", fnTraceNow);
  f.add("GETDYNVARS", fnGetDynVars);
  f.add("GETRELATIONS", fnGetRelations);
  f.add("LISTSETS", fnListSets);
  f.add("VRL_CSTR", fnCStr);
  f.add("VRL_PATHNORMALIZE", fnPathNormalize);
  f.add("VRL_SCREENSHOT", fnScreenshot);
  // The customisation functions and the VRLAPP class are registered together with these.
  registerCustomiseFunctions(rt);
  registerAppClass(rt);
}

}  // namespace kob::app
