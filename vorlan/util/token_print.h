// Writing the pieces of a separated text one per screen row, as the program's
// windows show lists of lines, through the Runtime's TextScreenHook.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"
#include "vorlan/util/text_screen_hook.h"

namespace kob::util {

// The pieces of `text` between `separator` bytes (the whole text when the
// separator is empty), each centred in `width` characters when a width is
// given (a longer piece is cut to the width).
std::vector<std::string> tokenRows(std::string_view text, std::string_view separator,
                                   std::optional<int> width);

// Writes the rows of tokenRows from `row` downwards at `column`.
void printTokenRows(const TextScreenHook& screen, int row, int column, std::string_view text,
                    std::string_view separator, const Value& colour, std::optional<int> width);

}  // namespace kob::util
