// The tables the master-data functions read beside the form's own: opened by
// their dictionary name when they are not open yet, the selected work area
// kept.
#pragma once

namespace kob {
class Runtime;
}
namespace kob::dbf {
class WorkArea;
}

namespace kob::masterdata {

// The table `name` open in its work area (opened when it is not); nullptr
// when it cannot be opened (the open already told the user why).
dbf::WorkArea* openTable(Runtime& rt, const char* name);

}  // namespace kob::masterdata
