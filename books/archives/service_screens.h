// The small items of the service menu: PRG53 rebuilds the tables ticked in
// the check list "Ricostruzione archivi" (right 10, nobody else at work) and
// then deletes the temporary files; PRG54 runs the forced update check and
// ends the program when an update was started; PRG562 starts one of the
// outside-data importers by the name typed on form "prgext" (only those:
// any other name is refused).
#pragma once

#include <string>
#include <vector>

namespace kob {
class Runtime;
}

namespace kob::archives {

struct RebuildRow {
  std::string label;  // empty for the rows a group brings along
  std::string table;  // table definition name
  bool ticked = true;
};

// The rows of the check list; with the warehouse tables for a warehouse company.
std::vector<RebuildRow> rebuildRows(bool warehouse);

// The importer a typed name starts; "" when the name is none of them.
std::string importerNamed(const std::string& typed);

void registerServiceScreens(Runtime& rt);

}  // namespace kob::archives
