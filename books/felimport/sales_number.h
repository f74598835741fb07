// The number of an issued invoice as the journal keeps it: the text to
// strip on the left taken off when the number begins with it, the number
// cut where the text to strip on the right first appears (any case), and
// what is left, trimmed, 1 to 6 digits above zero, made 6 digits with
// leading zeros. Nothing when the number does not come out so.
//
//   journalNumber("2024/000123", "2024/", "")  -> "000123"
//   journalNumber("123/A", "", "/")            -> "000123"
//   journalNumber("12A", "", "")               -> nothing (the user is asked)
#pragma once

#include <optional>
#include <string>

namespace kob::felimport {

std::optional<std::string> journalNumber(const std::string& number, const std::string& prefix,
                                         const std::string& suffix);

}  // namespace kob::felimport
