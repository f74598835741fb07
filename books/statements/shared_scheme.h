// The shared "XBR" scheme: kept once in the pilot company "999" of each
// year and copied from there into every company. A company's scheme whose
// header holds an older version than the pilot's, or none, is aligned with
// the pilot's on the user's yes; a company without one acquires it.
#pragma once

#include <optional>
#include <vector>

#include "books/common/outcome.h"
#include "books/statements/scheme_rows.h"
#include "platform/lang/runtime.h"

namespace kob::statements {

inline constexpr const char* kSharedType = "XBR";
inline constexpr const char* kPilotCompany = "999";

// The "XBR" rows of the pilot company of the year (CODAN), header
// included; none when its table cannot be opened.
std::optional<std::vector<RclRecord>> pilotScheme(Runtime& rt);

// Every "XBR" row of the open `rcl` replaced by `pilot`, `rcl` packed.
common::Outcome takeShared(Runtime& rt, const std::vector<RclRecord>& pilot);

// The company's "XBR" scheme aligned with the pilot's when it is older or
// has no header (asked), acquired when it has none (asked, default No).
// False, after saying so, when the pilot's scheme cannot be read or the
// write failed.
bool alignShared(Runtime& rt);

// The pilot's "XBR" scheme acquired by a company without one; false,
// after saying so, when it cannot be read or the write failed.
bool acquireShared(Runtime& rt);

// The question asked before acquiring the pilot's scheme (default No).
bool askAcquisition(Runtime& rt);

}  // namespace kob::statements
