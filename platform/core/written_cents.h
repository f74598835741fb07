// The cents of a numeric field's text in the form the table writes amounts
// with two decimals: blanks, a minus sign maybe, up to thirteen digits, the
// point and two digits ("   -1234.56"). A short reading for the amounts
// read straight from records; any other form is nullopt, for the general
// reading (Cents::ofFieldText, then the table's own).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kob {

std::optional<int64_t> writtenCents(std::string_view text);

}  // namespace kob
