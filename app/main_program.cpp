// MAIN.
#include "app/main_program.h"

#include <algorithm>
#include <memory>

#include "app/app_console.h"
#include "app/app_init.h"
#include "app/program_version.h"
#include "books/archives/archives_names.h"
#include "books/common/municipality_start.h"
#include "books/common/names_to_come.h"
#include "books/company/company_lent.h"
#include "books/company/company_names.h"
#include "platform/console/console.h"
#include "platform/core/date.h"
#include "platform/core/text.h"
#include "platform/dbf/table.h"
#include "platform/files/filesystem.h"
#include "platform/lang/call_trace.h"
#include "platform/lang/classes.h"
#include "platform/lang/named_call.h"
#include "platform/lang/program_exit.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/message/message.h"
#include "vorlan/users/login_prompt.h"
#include "vorlan/users/users_names.h"
#include "vorlan/users/user_login.h"
#include "vorlan/users/user_state.h"

namespace kob::app {
namespace {

// The exit code for openCompanyDirectly when either the interrupted-restore check or the archive
// version test fails.
constexpr int kArchiveTestFailed = 10;

void cleanTemporaryFiles(Runtime& rt, const VrlApp& app) {
  auto& fs = rt.service<files::FileSystem>();
  fs.eraseMatching(app.cTmpPath, "_tmp_*.*");
  // The second folder is skipped when the common data path function is not registered, returns no
  // text, or returns an empty path.
  if (auto common = callIfRegistered(rt, company::names::kCommonDataPath);
      common && common->isText() && !common->asText().empty())
    fs.eraseMatching(common->asText(), "_tmp_*.*");
}

// The direct opening of one company folder when another program started us:
// company, year and folder from the switches, no selection form; the user
// "/U:" names is taken without a login only when it has no password. A
// failed archive version test ends the run with exit code 10, a login left
// with Esc with 0.
void openCompanyDirectly(Runtime& rt, const std::string& codaz, const std::string& codan) {
  // A non-empty "/N:" gives the folder directly. Otherwise the registered company file name
  // function is asked for it, with the year first and the company second.
  std::string folder = AppInit::switchValue(rt, "/N:");
  if (folder.empty())
    if (auto f = callIfRegistered(rt, company::names::kAzFileName, {Value::text(codan), Value::text(codaz)});
        f && f->isText())
      folder = f->textCopy();
  // The data path is the trimmed folder plus "." plus the company code. For example, folder "AZ "
  // with company "001" gives "AZ.001".
  callIfRegistered(rt, company::names::kSetDataPath, {Value::text(codan), Value::text(trimmed(folder) + "." + codaz)});
  // The interrupted-restore check runs before the version test; a false result ends the run with
  // code 10.
  if (!callLogicalLent(rt, rt.service<company::CompanyLent>().interruptedRestore, {}, true))
    throw ProgramExit(kArchiveTestFailed);
  // Only a logical true from the version test counts as a failure. A missing function or a
  // non-logical result lets the run go on.
  if (auto failed =
          callIfRegistered(rt, archives::names::kTestVer, {Value::text(kDefaultProgramVersion), Value::text("100")});
      failed && failed->isLogical() && failed->asLogical())
    throw ProgramExit(kArchiveTestFailed);
  if (!users::launcherUser(rt, AppInit::switchValue(rt, "/U:"), users::formPrompt, users::firstPasswordForm)) throw ProgramExit(0);
  rt.service<Console>().setTitle("Kobix - " + rt.settings().defaultPath);
  // MAGA is set only when the warehouse flag function is registered. A non-logical result counts
  // as false.
  if (auto maga = callIfRegistered(rt, company::names::kSettaFlagMaga))
    rt.service<Variables>().setPublic("MAGA", Value::logical(maga->isLogical() && maga->asLogical()));
}

// MenuModal is called only when the application's class defines it. The "VRLAPP:MENUMODAL" frame
// puts the call on the call trace.
void runMenu(Runtime& rt, VrlApp& app) {
  const ClassInfo* cls = rt.service<ClassTable>().find(app.className());
  if (cls && cls->findMethod("MenuModal")) {
    Args none(nullptr, nullptr, 0);
    CallFrame frame(rt, "VRLAPP:MENUMODAL", &none);
    rt.service<ClassTable>().call(rt, app, "MenuModal", none);
  }
}

void setColours(Runtime& rt, VrlApp& app) {
  // The "/R:" value "DJQ" picks 0x57 and any other value 0x17. That one value fills colour slots 1
  // and 7, is published, and clears the screen.
  const int base = AppInit::switchValue(rt, "/R:") == "DJQ" ? 0x57 : 0x17;
  app.setColor(1, base);
  app.setColor(7, base);
  app.publishColours(rt);
  AppConsole::clear(rt, static_cast<uint8_t>(base));
}

// CODAZ from "/A:" (default "001"), CODAN from "/E:" (default this year,
// never before "2002").
void setCompanyAndYear(Runtime& rt) {
  std::string codaz = AppInit::switchValue(rt, "/A:");
  if (codaz.empty()) codaz = "001";
  std::string codan = AppInit::switchValue(rt, "/E:");
  // dtos() begins with the four-digit year, so for example 20240315 gives "2024".
  if (codan.empty()) codan = Date::today().dtos().substr(0, 4);
  // The comparison is of texts; a year such as "1999" sorts before "2002" and is raised to it.
  if (codan < "2002") codan = "2002";
  rt.service<Variables>().setPublic("CODAZ", Value::text(codaz));
  rt.service<Variables>().setPublic("CODAN", Value::text(codan));
}

int runSteps(Runtime& rt, const StartInfo& start) {
  Variables& vars = rt.service<Variables>();
  // These are declared before the application object exists, so the later steps can set them.
  for (const char* name : {"CODAZ", "CODAN", "MAGA"}) vars.declarePublic(name);
  Ref<VrlApp> app = AppInit::create(rt, start, {kTitle, kFrameworkVersion, true, kDriver});
  // A null application object ends the run with exit code 1.
  if (!app) return 1;
  rt.service<users::UserState>().setCode(rt, AppInit::switchValue(rt, "/U:"));
  app->cUser = AppInit::switchValue(rt, "/U:");
  setColours(rt, *app);
  AppConsole::checkWidth(rt);

  callIfRegistered(rt, archives::names::kDispLogo);
  // A true result from the update test returns at once with the application's error level. When
  // the function is not registered, the test is skipped.
  if (auto updated = callIfRegistered(rt, users::names::kTestForUpdate, {Value::text(kTitle)});
      updated && updated->asLogical())
    return app->errorLevel;
  rt.settings().decimals = 2;
  setCompanyAndYear(rt);
  std::error_code ec;
  // The year text is appended straight to cDatPath; for example, "2024" follows the data path with
  // no separator added here.
  if (!rt.service<files::FileSystem>().makeDirs(app->cDatPath + rt.service<Variables>().text("CODAN"), ec)) {
    // the first open of a table of the year says what is wrong
  }
  cleanTemporaryFiles(rt, *app);
  common::ensureMunicipalities(rt);

  // Without "/R:" the company selection function runs. Any "/R:" value instead opens the company
  // folder directly.
  if (AppInit::switchValue(rt, "/R:").empty())
    callIfRegistered(rt, company::names::kPrg511);
  else
    openCompanyDirectly(rt, rt.service<Variables>().text("CODAZ"), rt.service<Variables>().text("CODAN"));
  runMenu(rt, *app);
  return app->errorLevel;
}

}  // namespace

// The "MAIN" frame encloses every step, so each later call appears under MAIN in the call trace.
int MainProgram::run(Runtime& rt, const StartInfo& start) {
  CallFrame frame(rt, "MAIN", nullptr, "main", 1);
  return runSteps(rt, start);
}

}  // namespace kob::app
