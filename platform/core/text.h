// Small helpers on byte texts (Windows-1252 or plain ASCII) used all over the
// program: trimming blanks, padding to a width, and ASCII case changes.
//
// A blank is the space character only. The case changes touch only the ASCII
// letters A-Z and a-z; accented letters stay as they are (the language's
// Upper() and Lower() know the code page: see platform/lang/stdlib.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kob {

// The text without leading and trailing blanks.
std::string_view trimmedView(std::string_view s);
std::string trimmed(std::string_view s);

// The text without trailing blanks.
std::string_view trimRight(std::string_view s);

// The text cut or blank-padded on the right to exactly `width` bytes.
std::string padRight(std::string_view s, size_t width);

// A number as `width` digits with leading zeros ("12" -> "000012"); a
// negative number reads 0, a wider one is left whole.
std::string zeroPadded(long long n, size_t width);

// The text blank-padded on the right to at least `width` bytes; a longer
// text is left whole.
std::string padAtLeast(std::string_view s, size_t width);

// ASCII case changes.
inline char upperAsciiChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
std::string upperAscii(std::string_view s);
std::string lowerAscii(std::string_view s);

// Whether the texts are equal but for the case of ASCII letters. With the
// hash below, names kept upper case are found from a name in any case
// without making an upper-case copy on every lookup.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);
struct AsciiCaselessHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept;
};
struct AsciiCaselessEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept { return equalsIgnoringAsciiCase(a, b); }
};

// Whether the text is not empty and made of the digits "0".."9" only.
bool digitsOnly(std::string_view s);

// A text made fit to be one file name: folder separators ("/", "\\"), drive
// and stream marks (":"), control characters and the characters that shells
// and desktops treat specially (* ? " < > |) become "_"; a leading "." too,
// so that the name is never hidden, "." or "..".
std::string fileNameSafe(std::string_view s);

}  // namespace kob
