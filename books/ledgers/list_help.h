// The help page of the journal lists, shipped inside the program.
#pragma once

#include <string_view>

namespace kob::ledgers {

std::string_view listHelpPage();

}  // namespace kob::ledgers
