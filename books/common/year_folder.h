// yearFolder: the folder of the current company in another year. The
// company folders of a year stand under the data root's year folder
// ("<root>/2025/az.001"), so the same company of `year` is the folder of
// the same name under the sibling year folder of the current default
// folder (the table engine's).
#pragma once

#include <string>

#include "platform/lang/runtime.h"

namespace kob::common {

// The folder of the current company for `year`; "" when it does not exist.
std::string yearFolder(Runtime& rt, int year);

}  // namespace kob::common
