// Helpers shared by the message boxes, alerts and progress windows: turning a
// message text into screen lines ("§", LF and CR LF break lines), wrapping
// and centring them, and reading the text and colour arguments that
// expressions pass. Texts are Windows-1252.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"

namespace kob {
class Runtime;
}

namespace kob::forms {

// The section sign that separates lines in message texts and key lists.
constexpr char kLineMark = '\xA7';

// The lines of a message: every "§", LF, CR LF or lone CR ends a line. An
// empty text is one empty line; a break at the end adds an empty line.
std::vector<std::string> splitMessageLines(std::string_view text);

// Splits `text` at `separator` only ("a§b§" gives "a", "b", "").
std::vector<std::string> splitAt(std::string_view text, char separator);

// Lines no wider than `width`: a longer line breaks after its last blank
// within the width (the blank dropped), or is cut at the width when it has
// none. Shorter lines stay as they are. A width below 1 counts as 1.
std::vector<std::string> wrapLines(const std::vector<std::string>& lines, int width);

// The longest line's length.
int longestLine(const std::vector<std::string>& lines);

// `text` centred in `width` columns: (width - length) / 2 blanks before it,
// blanks after it up to the width; a longer text is cut at the width.
std::string centred(std::string_view text, int width);

// A call argument as message text: texts as they are, numbers as Str()
// shows them, logicals ".T." / ".F.", dates in the date format, nil "NIL".
std::string messageText(Runtime& rt, const Value& v);

// A colour argument: a number 0..255, or a colour text ("W+/B"); anything
// else (nil, a text that is no colour) gives `fallback`.
uint8_t colourArg(const Value& v, uint8_t fallback);

}  // namespace kob::forms
