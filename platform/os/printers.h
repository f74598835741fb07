// The printing system (CUPS): the destinations a user can print on and raw
// print jobs, whose bytes the printer receives unchanged.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kob::os {

// The names of the destinations, in the printing system's order; empty when
// there is none or no printing system answers.
std::vector<std::string> printerNames();
// The default destination, or the first one; nothing when there is none.
std::optional<std::string> defaultPrinter();

// Sends `bytes` as one raw job titled `title`; false with the reason in
// Italian in `error`.
bool printRaw(const std::string& destination, const std::string& title, std::string_view bytes,
              std::string& error);

}  // namespace kob::os
