// TABCOPY and TABPASTE of the scheme grid: the lines of the scheme being
// edited kept in the temporary folder as "cprcl." + type, and such a copy
// pasted over the lines of another scheme.
#pragma once

#include <string>
#include <vector>

#include "platform/lang/runtime.h"

namespace kob::statements {

// The types of the copies kept in `folder` (the extensions of its
// "cprcl.*" files), sorted.
std::vector<std::string> keptCopies(Runtime& rt, const std::string& folder);

void registerSchemeClipboard(Runtime& rt);

}  // namespace kob::statements
