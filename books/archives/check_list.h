// The check lists of the archive functions: labels ticked or not, the user
// changes the ticks (FlagPickList) and confirms with F10 or leaves with Esc.
#pragma once

#include <string>
#include <vector>

namespace kob {
class Runtime;
}

namespace kob::archives {

// `ticks` (one per label) take the user's choice; false on Esc (unchanged).
bool chooseTicks(Runtime& rt, const std::string& header, const std::vector<std::string>& labels, std::vector<bool>& ticks);

}  // namespace kob::archives
