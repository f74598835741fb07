// The run of the program.
#include "app/program.h"

#include <cstdio>

#include "app/app_functions.h"
#include "app/error_system.h"
#include "app/main_program.h"
#include "app/menu/menu_functions.h"
#include "app/program_exit.h"
#include "app/resources/resource_functions.h"
#include "platform/console/console.h"
#include "platform/console/console_functions.h"
#include "platform/dbf/work_areas.h"
#include "platform/files/file_functions.h"
#include "platform/lang/compiler.h"
#include "platform/lang/stdlib.h"
#include "vorlan/util/command_line.h"
#include "vorlan/data/data_functions.h"
#include "vorlan/forms/message_functions.h"
#include "vorlan/util/register.h"

namespace kob::app {

constexpr int kNoInput = 2;

void Program::registerAll(Runtime& rt) {
  registerStandardLibrary(rt);
  registerLanguageFunctions(rt);
  files::registerFileFunctions(rt);
  dbf::registerTableFunctions(rt);
  registerConsoleFunctions(rt);
  util::registerUtilFunctions(rt);
  res::registerResourceFunctions(rt);
  forms::registerMessageFunctions(rt);
  data::registerDataFunctions(rt);
  menu::registerMenuFunctions(rt);
  registerAppFunctions(rt);
}

int Program::run(const StartInfo& start, const std::vector<std::string>& args,
                 const std::function<int(Runtime&)>& body, const std::function<void(Runtime&)>& prepare) {
  Runtime rt;
  registerAll(rt);
  rt.service<util::CommandLine>().setArguments(args);
  rt.service<ErrorSystem>().setExecutable(start.exePath);
  rt.service<ErrorSystem>().install();
  if (prepare) prepare(rt);
  try {
    return body ? body(rt) : MainProgram::run(rt, start);
  } catch (const ProgramExit& e) {
    return e.code();
  } catch (const ErrorUnwind& e) {
    std::fprintf(stdout, "KOB: %s\n", e.what());
    return 1;
  } catch (const InputExhausted&) {
    std::fprintf(stdout, "KOB: nessun terminale disponibile per l'input.\n");
    return kNoInput;
  }
}

}  // namespace kob::app
