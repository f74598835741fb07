// The pieces of a line of an outside file beyond those of import_plan.h:
// fields between separators and dates written "DDMMYYYY". Nothing read
// becomes anything but a value.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/date.h"

namespace kob::importers {

// The fields between `separator`s, counted from 1; `field` gives "" past
// the last.
std::vector<std::string> splitFields(std::string_view line, char separator);
std::string field(const std::vector<std::string>& fields, size_t n);

// "DDMMYYYY"; blanks give the empty date; nothing for any other text or a
// date that does not exist.
std::optional<Date> compactDate(std::string_view text);

// A code as 6 digits ("12" -> "000012", "0000012" too); nothing when it is
// not a number of up to 6 significant digits.
std::optional<std::string> sixDigits(std::string_view text);

}  // namespace kob::importers
