// MAIN.
#include "app/main_program.h"

#include <algorithm>

#include "app/app_console.h"
#include "app/app_init.h"
#include "app/named_calls.h"
#include "app/program_version.h"
#include "platform/console/console.h"
#include "platform/core/date.h"
#include "platform/files/filesystem.h"
#include "platform/lang/call_trace.h"
#include "platform/lang/classes.h"
#include "platform/lang/variables.h"

namespace kob::app {
namespace {

constexpr int kArchiveTestFailed = 10;

std::string trimmed(std::string s) {
  s.erase(std::find_if(s.rbegin(), s.rend(), [](unsigned char c) { return c != ' '; }).base(), s.end());
  s.erase(s.begin(), std::find_if(s.begin(), s.end(), [](unsigned char c) { return c != ' '; }));
  return s;
}

void cleanTemporaryFiles(Runtime& rt, const VrlApp& app) {
  auto& fs = rt.service<files::FileSystem>();
  fs.eraseMatching(app.cTmpPath, "_tmp_*.*");
  if (auto common = callIfRegistered(rt, "COMMONDATAPATH"); common && common->isText() && !common->asText().empty())
    fs.eraseMatching(common->asText(), "_tmp_*.*");
}

// The direct opening of one company folder when another program started us;
// false when the archive version test failed.
bool openCompanyDirectly(Runtime& rt, const std::string& codaz, const std::string& codan) {
  std::string folder = AppInit::switchValue(rt, "/N:");
  if (folder.empty())
    if (auto f = callIfRegistered(rt, "AZFILENAME", {Value::text(codan), Value::text(codaz)}); f && f->isText())
      folder = f->textCopy();
  callIfRegistered(rt, "SETDATAPATH", {Value::text(codan), Value::text(trimmed(folder) + "." + codaz)});
  if (auto failed = callIfRegistered(rt, "TESTVER", {Value::text(kDefaultProgramVersion), Value::text("100")});
      failed && failed->asLogical())
    return false;
  rt.service<Console>().setTitle("Kobix - " + rt.settings().defaultPath);
  if (auto maga = callIfRegistered(rt, "SETTAFLAGMAGA")) rt.service<Variables>().setPublic("MAGA", *maga);
  return true;
}

void runMenu(Runtime& rt, VrlApp& app) {
  const ClassInfo* cls = rt.service<ClassTable>().find(app.className());
  if (cls && cls->findMethod("MenuModal")) {
    Args none(nullptr, nullptr, 0);
    CallFrame frame(rt, "VRLAPP:MENUMODAL", &none);
    rt.service<ClassTable>().call(rt, app, "MenuModal", none);
  }
}

int runSteps(Runtime& rt, const StartInfo& start) {
  Variables& vars = rt.service<Variables>();
  vars.declarePublic("CODAZ");
  vars.declarePublic("CODAN");
  vars.declarePublic("MAGA");
  Ref<VrlApp> app = AppInit::create(rt, start, {kTitle, kFrameworkVersion, true, kDriver});
  if (!app) return 1;
  app->cUser = AppInit::switchValue(rt, "/U:");
  const bool external = !AppInit::switchValue(rt, "/R:").empty();
  const int base = AppInit::switchValue(rt, "/R:") == "DJQ" ? 0x57 : 0x17;
  app->setColor(1, base);
  app->setColor(7, base);
  app->publishColours(rt);
  AppConsole::clear(rt, static_cast<uint8_t>(base));

  callIfRegistered(rt, "DISPLOGO");
  if (auto updated = callIfRegistered(rt, "TESTFORUPDATE", {Value::text(kTitle)}); updated && updated->asLogical())
    return app->errorLevel;
  rt.settings().decimals = 2;
  std::string codaz = AppInit::switchValue(rt, "/A:");
  if (codaz.empty()) codaz = "001";
  std::string codan = AppInit::switchValue(rt, "/E:");
  if (codan.empty()) codan = Date::today().dtos().substr(0, 4);
  if (codan < "2002") codan = "2002";
  vars.setPublic("CODAZ", Value::text(codaz));
  vars.setPublic("CODAN", Value::text(codan));
  std::error_code ec;
  rt.service<files::FileSystem>().makeDirs(app->cDatPath + codan, ec);
  cleanTemporaryFiles(rt, *app);

  if (!external) {
    callIfRegistered(rt, "PRG511");
  } else if (!openCompanyDirectly(rt, codaz, codan)) {
    app->errorLevel = kArchiveTestFailed;
    return app->errorLevel;
  }
  runMenu(rt, *app);
  return app->errorLevel;
}

}  // namespace

int MainProgram::run(Runtime& rt, const StartInfo& start) {
  CallFrame frame(rt, "MAIN", nullptr, "main", 1);
  return runSteps(rt, start);
}

}  // namespace kob::app
