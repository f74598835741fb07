// Small value helpers of the report engine: the empty value of a type letter
// (TYPE2NUL) and the text of a value that should be text.
#pragma once

#include <string>

#include "platform/core/value.h"

namespace kob::report {

// "" for "C" and "M", the empty date for "D", 0 for "N", false for "L",
// nil for any other letter (case ignored).
Value emptyOfType(char letter);
// The text of a text value; "" for any other kind.
std::string textOf(const Value& v);

}  // namespace kob::report
