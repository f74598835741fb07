// A test program: the whole start-up of the program (MAIN), where the
// company selection is replaced by a function that opens a table, creates
// private variables (one of them a password) and evaluates the expression
// given in the environment variable KOB_PROBE_EXPR through a function called
// by name (PROBE_EVAL), so that an error raised there reaches the central
// error handler as it would in the program. It draws a framed window first,
// so that the screenshot has something to show.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/console/console.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/call_trace.h"
#include "platform/lang/compiler.h"
#include "platform/lang/variables.h"
#include "vorlan/resources/embedded_resources.h"

namespace {

using namespace kob;

Value probeEval(Runtime& rt, Args& a) { return evaluate(rt, a[0].asText()); }

Value probeSelection(Runtime& rt, Args&) {
  Screen& screen = rt.service<Console>().screen();
  screen.drawBox(2, 10, 6, 60, 2, 0x30);
  screen.write(4, 12, "Selezione azienda: \xC8 pi\xF9 comodo", 0x3F);
  auto& areas = rt.service<dbf::WorkAreas>();
  std::string table = rt.settings().defaultPath + "clienti.dbf";
  areas.create(table, {{"CODICE", 'C', 6, 0}, {"RAGSOC", 'C', 30, 0}});
  areas.use(table, "clienti", false, false);
  PrivateScope scope(rt);
  scope.declare("cCliente", Value::text("ROSSI SPA"));
  scope.declare("cPassword", Value::text("segreta-123"));
  const char* expr = std::getenv("KOB_PROBE_EXPR");
  std::string text = expr ? expr : "";
  return evaluate(rt, "PROBE_EVAL(\"" + text + "\")");
}

}  // namespace

int main(int argc, char** argv) {
  std::error_code ec;
  kob::app::StartInfo start;
  start.exePath = std::filesystem::read_symlink("/proc/self/exe", ec).string();
  start.resources = kob::res::embeddedContainer();
  return kob::app::Program::run(start, std::vector<std::string>(argv + 1, argv + argc), {}, [](Runtime& rt) {
    rt.functions().add("PRG511", probeSelection);
    rt.functions().add("PROBE_EVAL", probeEval);
  });
}
