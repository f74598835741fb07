// The version test and the archive upgrade by name: TESTVER, AGG_ARCH,
// AZAGGARCH, UPDATEAZIE, UPDTABE, UPDSTRUCT, UPDIVA and UPG1 to UPG42.
#pragma once

namespace kob {
class Runtime;
}

namespace kob::archives {

void registerUpgradeFunctions(Runtime& rt);

}  // namespace kob::archives
