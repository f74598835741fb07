// The company and year selection sequence.
#include "books/company/selection/selection_sequence.h"

#include "books/common/app_folders.h"
#include "books/common/data_paths.h"
#include "books/company/company_lent.h"
#include "books/company/company_name.h"
#include "books/company/selection/selection_reminder.h"
#include "books/company/user_start.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "platform/lang/program_exit.h"
#include "platform/lang/variables.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/users/login_lock.h"
#include "vorlan/users/user_login.h"
#include "vorlan/users/user_state.h"
#include "vorlan/users/users_names.h"

namespace kob::company {
namespace {

constexpr const char* kForm = "cambio";

// The running program's file name without folder and extension, lower case.
std::string programName(Runtime& rt, const std::string& fallback) {
  // For example, "C:\kob\KOB.EXE" becomes "kob". The name is cut at its first dot once the folder
  // is removed, and an empty name falls back on the argument, which is not lowered.
  std::string name = common::AppFolders(rt).get("cName");
  if (size_t slash = name.find_last_of("/\\"); slash != std::string::npos) name.erase(0, slash + 1);
  if (size_t dot = name.find('.'); dot != std::string::npos) name.erase(dot);
  return name.empty() ? fallback : lowerAscii(name);
}

bool runForm(Runtime& rt) {
  std::optional<forms::FormSpec> form = rt.service<forms::FormCatalog>().find(rt, kForm);
  if (!form) {
    // A missing form raises error 1011 and returns false, which chooseCompany handles like Esc.
    rt.raise(makeError(0, 1011, "Vorlan", std::string("Object v") + kForm + " not found", "FLocate()"));
    return false;
  }
  // A refused company code can be left upwards to correct the year or the
  // data root it depends on.
  form->backUnchecked = true;
  return forms::dataEntry(rt, *form);
}

}  // namespace

std::string CompanySelection::chosenRoot(std::string_view typed) { return common::DataPaths::normalize(typed); }

// EDITFOLDER makes the data-root field editable, and the queued Ctrl+Home takes the form back to
// its first field.
bool CompanySelection::unlockDataRoot(Runtime& rt) {
  rt.service<Variables>().assign("EDITFOLDER", Value::logical(true));
  rt.service<Console>().queue().push(key::kCtrlHome);
  return false;
}

void CompanySelection::presetForm() {
  Variables& vars = rt_.service<Variables>();
  // The form starts from the current company and year. DESAZ is that company's folder name found
  // from them, and DATI is padded to at least kRootWidth.
  const std::string codaz = common::DataPaths::variableText(rt_, "CODAZ"), codan = common::DataPaths::variableText(rt_, "CODAN");
  vars.assign("AZIE", Value::text(codaz));
  vars.assign("ANNO", Value::text(codan));
  vars.assign("DESAZ", Value::text(CompanyName::fromCode(rt_, codan, codaz)));
  vars.assign("DATI", Value::text(padAtLeast(common::DataPaths(rt_).root(), common::kRootWidth)));
}

void CompanySelection::chooseCompany() {
  // The form runs again while DESAZ is empty, so confirming without a resolved company folder
  // repeats it.
  do {
    if (!runForm(rt_)) {  // Esc ends the run: the user at work is logged out first
      if (rt_.service<users::LoginLock>().held()) users::logout(rt_);
      throw ProgramExit(0);
    }
  } while (common::DataPaths::variableText(rt_, "DESAZ").empty());
}

void CompanySelection::switchCompany() {
  // The logout comes before CODAZ, CODAN and the paths change, so it acts on the company being
  // left.
  if (rt_.service<users::LoginLock>().held()) users::logout(rt_);  // the user this run logged in
  Variables& vars = rt_.service<Variables>();
  const std::string codaz = common::DataPaths::variableText(rt_, "AZIE"), codan = common::DataPaths::variableText(rt_, "ANNO");
  vars.assign("CODAZ", Value::text(codaz));
  vars.assign("CODAN", Value::text(codan));
  common::DataPaths paths(rt_);
  paths.setRoot(chosenRoot(common::DataPaths::variableText(rt_, "DATI")));
  // The current data folder is the year plus "folder.code"; for example, DESAZ "rossi" and AZIE
  // "001" give "rossi.001".
  paths.set(codan, common::DataPaths::variableText(rt_, "DESAZ") + "." + codaz);
  rt_.service<Console>().setTitle(args_.title + " - " + rt_.settings().defaultPath);
  // The last argument is the result taken when the function is absent, here true. A false result
  // ends the program with code 10 before the archive version is tested.
  if (!callLogicalLent(rt_, rt_.service<CompanyLent>().interruptedRestore, {}, true)) throw ProgramExit(kArchiveTestFailed);
}

void CompanySelection::testArchive() {
  // A true result from TESTVER means the test failed. Without that function the result is false
  // and the run goes on.
  const bool failed = callLogicalLent(rt_, rt_.service<CompanyLent>().testVer,
                                      {Value::text(args_.version), Value::text(args_.versionCode)}, false);
  if (failed) throw ProgramExit(kArchiveTestFailed);
}

void CompanySelection::login() {
  users::UserState& state = rt_.service<users::UserState>();
  // The supervisor code is set before GETUSER runs. Without GETUSER the result is false, which
  // ends the run with code 0.
  state.setCode(rt_, users::kSupervisorCode);
  const bool in = callLogicalIfRegistered(rt_, users::names::kGetUser, {Value::logical(false)}, false);
  if (!in || state.quitRequested()) throw ProgramExit(0);
}

void CompanySelection::setWarehouseFlag(Runtime& rt) {
  if (std::optional<Value> maga = callIfRegistered(rt, "SETTAFLAGMAGA"))
    rt.service<Variables>().assign("MAGA", Value::logical(maga->isLogical() && maga->asLogical()));
}

void CompanySelection::run() {
  // The privates live as long as this scope, so the form, its look-ups and the reminder can see
  // them. They go when run returns or a ProgramExit leaves it.
  PrivateScope scope(rt_);
  for (const char* name : {"AZIE", "ANNO", "DESAZ", "DATI"}) scope.declare(name, Value::text(""));
  scope.declare("EDITFOLDER", Value::logical(false));
  scope.declare("APATHS", Value::array(std::vector<Value>{}));
  // The start routine runs twice, before the choice with false and after login with true. MAGA is
  // set before the reminder because the reminder reads it to decide whether mag is counted.
  UserStart::run(rt_, args_.program, false);
  presetForm();
  chooseCompany();
  switchCompany();
  testArchive();
  login();
  UserStart::run(rt_, args_.program, true);
  setWarehouseFlag(rt_);
  BackupReminder::run(rt_, programName(rt_, args_.program));
}

}  // namespace kob::company
