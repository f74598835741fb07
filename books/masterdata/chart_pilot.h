// "Aggancio tassonomia" (PRG414): the company's chart compared with the
// pilot company's chart of the current year (folder "pilota.999", file
// "pdc999", opened as `pcs`). One line per record of the chart, code and
// name, followed by " D " and the pilot's name when the pilot has the code
// with another name, " T" when no pilot record has exactly this name, or
// else " C " and the pilot's code when the pilot's record of this name has
// another code of the same level. The lines are printed with layout
// "cpdcpcs" on the device the user chooses.
#pragma once

#include <string>
#include <vector>

namespace kob {
class Runtime;
}
namespace kob::dbf {
class WorkArea;
}

namespace kob::masterdata {

inline constexpr const char* kNoPilot = "Non trovata la ditta pilota nell'esercizio corrente";

// The comparison lines of `chart` against `pilot` (both chart-shaped).
std::vector<std::string> comparePilotChart(dbf::WorkArea& chart, dbf::WorkArea& pilot);

bool prg414(Runtime& rt);

}  // namespace kob::masterdata
