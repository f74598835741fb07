// Small text and array helpers of the program: digit tests, lengths without
// blanks, token lengths, character counting, removal and swapping, spacing out
// codes for printed forms, and colours written as hexadecimal "BBGGRR".
// All texts are Windows-1252 bytes; "blank" means the space character.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/value.h"

namespace kob::util {

// True when the first `length` bytes of `text` are all "0".."9"; false when
// `length` exceeds the text; true for a length of 0. Without a length, the
// length of the text without surrounding blanks is used (leading blanks then
// count as non-digits).
bool allDigits(std::string_view text, std::optional<size_t> length = std::nullopt);

// Length of the text without leading and trailing blanks / trailing blanks.
size_t allTrimLength(std::string_view text);
size_t trimLength(std::string_view text);

// Length of the longest piece between `separator` bytes (the whole text when
// there is none; 0 for an empty text).
size_t maxTokenLength(std::string_view text, char separator);

// The byte code at 1-based `position` (default the last byte); 0 when the
// position is outside the text.
int asciiAt(std::string_view text, std::optional<long long> position = std::nullopt);

// How many times `ch` occurs in `text`.
size_t charCount(char ch, std::string_view text);

// `text` without any of the bytes of `chars`.
std::string charRemove(std::string_view text, std::string_view chars);

// `text` with every `ch` replaced by `replacement` (removed when it is empty).
std::string charSwap(std::string_view text, char ch, std::string_view replacement = {});

// `text` with `filler` between every two consecutive bytes ("ABC","-" -> "A-B-C").
std::string strExpand(std::string_view text, std::string_view filler = " ");

// Six hexadecimal digits in the order blue, green, red give {red, green, blue}
// as fractions 0..1. A missing or non-hexadecimal digit counts as 0.
std::array<double, 3> hexToRgb(std::string_view hex);

// Length of the longest text element (others count 0); sum of the numeric
// elements (others skipped) with the largest decimals among them.
size_t arrayMaxTextLength(std::span<const Value> items);
Value arrayTotal(std::span<const Value> items);

}  // namespace kob::util
