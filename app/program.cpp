// The run of the program.
#include "app/program.h"

#include <cstdio>

#include "app/app_functions.h"
#include "app/error_system.h"
#include "app/main_program.h"
#include "app/menu/menu_functions.h"
#include "app/modules.h"
#include "platform/console/console.h"
#include "platform/console/console_functions.h"
#include "platform/console/headless.h"
#include "platform/console/terminal.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/file_functions.h"
#include "platform/files/handles.h"
#include "platform/lang/compiler.h"
#include "platform/lang/program_exit.h"
#include "platform/lang/stdlib.h"
#include "vorlan/data/data_functions.h"
#include "vorlan/forms/engine/dataentry.h"
#include "vorlan/forms/engine/form_engine_catalog.h"
#include "vorlan/forms/engine/form_engine_record.h"
#include "vorlan/forms/engine/form_keys.h"
#include "vorlan/forms/engine/form_record.h"
#include "vorlan/forms/lookup_tables.h"
#include "vorlan/forms/message/message_functions.h"
#include "vorlan/forms/picklist/picklist_functions.h"
#include "vorlan/master/master_record.h"
#include "vorlan/report/report_functions.h"
#include "vorlan/resources/lookup_table.h"
#include "vorlan/resources/resource_file.h"
#include "vorlan/resources/resource_functions.h"
#include "vorlan/users/login_lock.h"
#include "vorlan/users/program_update.h"
#include "vorlan/users/user_functions.h"
#include "vorlan/users/user_login.h"
#include "vorlan/util/command_line.h"
#include "vorlan/util/register.h"

namespace kob::app {

constexpr int kNoInput = 2;
// A signal number is added to this value, so a run ended by signal 15 exits with 143.
constexpr int kSignalExitBase = 128;  // as a shell reports a run ended by a signal

// Each call adds one group's functions to the runtime; the bookkeeping modules come before the
// user, update and menu functions, and the application's own functions come last.
void Program::registerAll(Runtime& rt) {
  registerStandardLibrary(rt);
  registerLanguageFunctions(rt);
  files::registerFileFunctions(rt);
  dbf::registerTableFunctions(rt);
  registerConsoleFunctions(rt);
  util::registerUtilFunctions(rt);
  res::registerResourceFunctions(rt);
  forms::registerMessageFunctions(rt);
  forms::registerKeyFunctions(rt);
  forms::registerPickListFunctions(rt);
  forms::registerFormEngine(rt);
  data::registerDataFunctions(rt);
  master::registerMasterRecordFunctions(rt);
  report::registerReportFunctions(rt);
  registerModules(rt);
  users::registerUserFunctions(rt);
  users::registerUpdateFunctions(rt);
  menu::registerMenuFunctions(rt);
  registerAppFunctions(rt);
}

// Forms and lookup tables come from the embedded resources: a form is the
// record "v" + its name in the open resource file.
void Program::installResourceLoaders(Runtime& rt, const StartInfo& start) {
  // The lookup loader is set only when start.lookups is given; the lambda keeps its own copy of
  // that function, so it stays usable after start goes away.
  if (start.lookups)
    rt.service<forms::LookupTables>().setLoader(
        [lookups = start.lookups](std::string_view name) { return res::LookupTable::decode(lookups(name)); });
  // A form named CLIENTI is read from record "vCLIENTI". Nothing is returned when the seek finds
  // no record or when the resource file's handle is not in the handle table; otherwise the record
  // is decoded at the handle's current position.
  rt.service<forms::FormCatalog>().setLoader(
      [](Runtime& r, std::string_view name) -> std::optional<forms::FormSpec> {
        auto& resources = r.service<res::ResourceFile>();
        bool found = false;
        resources.seek(r, std::string("v").append(name), &found);
        files::HandleTable::Handle* h = r.service<files::HandleTable>().find(resources.handle());
        if (!found || !h) return std::nullopt;
        return forms::formSpecOf(forms::FormRecord::decode(h->file, h->position), std::string(name));
      });
}

namespace {

// The body of the run and the exit code of each way it can end.
int runBody(Runtime& rt, const StartInfo& start, const std::function<int(Runtime&)>& body) {
  try {
    // An empty body runs MAIN through MainProgram::run. Each caught ending becomes an exit code:
    // ProgramExit gives its own code, an error unwind gives 1 after its message on stdout, missing
    // input gives 2, and a terminal end gives 128 plus the signal.
    return body ? body(rt) : MainProgram::run(rt, start);
  } catch (const ProgramExit& e) {
    return e.code();
  } catch (const ErrorUnwind& e) {
    std::fprintf(stdout, "KOB: %s\n", e.what());
    return 1;
  } catch (const InputExhausted&) {
    std::fprintf(stdout, "KOB: nessun terminale disponibile per l'input.\n");
    return kNoInput;
  } catch (const TerminalEnd& e) {
    return kSignalExitBase + e.signal();
  }
}

// Whatever ended the run, the user it logged in is logged out.
void endSession(Runtime& rt) {
  // There is nothing to do when the login lock is not held, as in a run that never logged a user
  // in.
  if (!rt.service<users::LoginLock>().held()) return;
  // A failed logout is only reported and a ProgramExit inside it is swallowed, so the body's code
  // stays the exit code of the run.
  try {
    users::logout(rt);
  } catch (const ErrorUnwind& e) {
    std::fprintf(stdout, "KOB: uscita dell'utente non registrata: %s\n", e.what());
  } catch (const ProgramExit&) {
  }
}

}  // namespace

int Program::run(const StartInfo& start, const std::vector<std::string>& args,
                 const std::function<int(Runtime&)>& body, const std::function<void(Runtime&)>& prepare) {
  // Every run builds its own Runtime. Functions are registered before the loaders and arguments
  // are set, the executable path is given before the error handler is installed, and prepare sees
  // the full registry before the body runs.
  Runtime rt;
  registerAll(rt);
  installResourceLoaders(rt, start);
  rt.service<util::CommandLine>().setArguments(args);
  rt.service<ErrorSystem>().setExecutable(start.exePath);
  rt.service<ErrorSystem>().install();
  if (prepare) prepare(rt);
  const int code = runBody(rt, start, body);
  // Logout follows the body, whichever of the caught ways the body ended.
  endSession(rt);
  return code;
}

}  // namespace kob::app
