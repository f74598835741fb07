// The pieces of a line of an outside file: text at fixed positions, fields
// between separators, signed whole cents and dates as those files write
// them. Nothing read becomes anything but a value.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/cents.h"
#include "platform/core/date.h"

namespace kob::importers {

// Positions from..to (1-based, both included) as they stand; what lies past
// the end of the line is left out.
std::string positions(std::string_view line, size_t from, size_t to);

// The fields between `separator`s, counted from 1; `field` gives "" past
// the last.
std::vector<std::string> splitFields(std::string_view line, char separator);
std::string field(const std::vector<std::string>& fields, size_t n);

// Whole cents with an optional sign in front ("  -12200", "+350"); blanks
// are zero; nothing for any other text.
std::optional<Cents> signedWholeCents(std::string_view text);

// "DDMMYYYY" and "dd/mm/yyyy"; blanks give the empty date; nothing for any
// other text or a date that does not exist.
std::optional<Date> compactDate(std::string_view text);
std::optional<Date> slashedDate(std::string_view text);

}  // namespace kob::importers
