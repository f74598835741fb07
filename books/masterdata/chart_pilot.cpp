// The comparison of the chart with the pilot company's chart.
#include "books/masterdata/chart_pilot.h"

#include <filesystem>

#include "books/common/data_paths.h"
#include "books/masterdata/table_right.h"
#include "platform/core/text.h"
#include "platform/dbf/table.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/runtime.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/message/msgbox.h"
#include "vorlan/report/report_functions.h"
#include "vorlan/users/user_login.h"

namespace kob::masterdata {
namespace {

bool seekIn(dbf::WorkArea& a, int order, const std::string& key) {
  // Leaves the area in the given order. The pointer is on the match only when the result is true.
  a.setOrder(order);
  return a.seek(Value::text(key), false, false) && a.found();
}

std::string pilotChartFolder(Runtime& rt) {
  // Built by DataPaths from the variable CODAN and "pilota.999". An empty result is treated as no
  // pilot.
  return common::DataPaths(rt).build(common::DataPaths::variableText(rt, "CODAN"), "pilota.999");
}

}  // namespace

std::vector<std::string> comparePilotChart(dbf::WorkArea& chart, dbf::WorkArea& pilot) {
  std::vector<std::string> lines;
  chart.setOrder(1);
  // Walks the chart in code order and makes two exact seeks into the pilot: by code (order 1) and
  // by name (order 2). Names are compared as stored, blanks included.
  for (chart.goTop(); !chart.eof(); chart.skip(1)) {
    const std::string code = chart.text("CODICE");
    const std::string name = chart.text("DENOMI");
    std::string line = code + " " + name;
    if (seekIn(pilot, 1, code) && pilot.text("DENOMI") != name) line += " D " + pilot.text("DENOMI");
    if (!seekIn(pilot, 2, name)) {
      line += " T";
    } else {
      const std::string other = pilot.text("CODICE");
      // " C " is added only when the two trimmed codes have equal length. For example, account
      // "010101" named "CASSA" when the pilot holds "CASSA" as "010102" gets " C 010102".
      if (other != code && trimRight(other).size() == trimRight(code).size()) line += " C " + other;
    }
    lines.push_back(line);
  }
  return lines;
}

bool prg414(Runtime& rt) {
  if (!users::okUte(rt, kTablesRight)) return false;
  auto& areas = rt.service<dbf::WorkAreas>();
  // Opens the tables named in the list; a refusal returns false.
  if (!data::netAprFile(rt, "semnet\xA7tabe\xA7pdc")) return false;
  const std::string folder = pilotChartFolder(rt);
  // The pilot file's existence is checked before opening, so a missing pilot gets the kNoPilot
  // message. Every area is closed on that path.
  const bool present = !folder.empty() && std::filesystem::is_regular_file(dbf::Table::tablePath(folder + "/pdc999"));
  if (!present || !data::getAreaAlias(rt, "pdc", "pcs", folder, "pdc999", false, false)) {
    areas.closeAll();
    forms::msgStop(rt, kNoPilot);
    return false;
  }
  const std::vector<std::string> lines = comparePilotChart(*areas.find("pdc"), *areas.find("pcs"));
  // The layout prints the lines of aRighe from nRiga on.
  std::vector<Value> values;
  for (const std::string& l : lines) values.push_back(Value::text(l));
  PrivateScope scope(rt);
  scope.declare("aRighe", Value::array(std::move(values)));
  scope.declare("nRiga", Value::number(1));
  // An empty chart prints nothing but still returns true.
  if (!lines.empty()) {
    report::PrintRequest request;
    request.layout = "cpdcpcs";
    request.device = Value::text("*");
    report::dataPrint(rt, request);
  }
  // All work areas are closed after printing, as on the failure path.
  areas.closeAll();
  return true;
}

}  // namespace kob::masterdata
