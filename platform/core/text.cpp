// Trimming, padding and ASCII case changes of byte texts.
#include "platform/core/text.h"

#include <cstdint>
#include <cstring>

namespace kob {

namespace {

// Where the trailing blanks of `s` begin; field texts are often mostly
// blanks, looked at eight at a time.
size_t endOfText(std::string_view s) {
  // All eight bytes of this word are blanks, so comparing a whole word with it gives the same
  // answer whatever the byte order.
  constexpr uint64_t kBlanks = 0x2020202020202020ull;
  size_t end = s.size();
  // Steps back eight bytes at a time while the last eight before `end` are all blanks, and stops
  // at a word holding any other byte or when fewer than eight bytes remain. For "ab" and 10 blanks
  // (size 12), bytes 4..11 are blanks, so `end` becomes 4, which is below 8; the byte loop below
  // then brings it to 2.
  for (uint64_t word = 0; end >= sizeof word; end -= sizeof word) {
    // Copying into the word keeps the read legal at any alignment of the text's bytes.
    std::memcpy(&word, s.data() + end - sizeof word, sizeof word);
    if (word != kBlanks) break;
  }
  while (end > 0 && s[end - 1] == ' ') --end;
  return end;
}

}  // namespace

std::string_view trimmedView(std::string_view s) {
  const size_t end = endOfText(s);
  size_t first = 0;
  while (first < end && s[first] == ' ') ++first;
  return s.substr(first, end - first);
}

std::string trimmed(std::string_view s) { return std::string(trimmedView(s)); }

std::string_view trimRight(std::string_view s) { return s.substr(0, endOfText(s)); }

std::string padRight(std::string_view s, size_t width) {
  // `substr` cuts a longer text and `resize` pads a shorter one: "abc" at width 5 gives "abc  ",
  // and at width 2 gives "ab".
  std::string out(s.substr(0, width));
  out.resize(width, ' ');
  return out;
}

std::string zeroPadded(long long n, size_t width) {
  // A negative number becomes 0 before padding, so zeroPadded(-5, 3) gives "000".
  std::string s = std::to_string(n < 0 ? 0 : n);
  return s.size() >= width ? s : std::string(width - s.size(), '0') + s;
}

std::string padAtLeast(std::string_view s, size_t width) {
  std::string out(s);
  if (out.size() < width) out.resize(width, ' ');
  return out;
}

std::string upperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upperAsciiChar(a[i]) != upperAsciiChar(b[i])) return false;
  return true;
}

size_t AsciiCaselessHash::operator()(std::string_view s) const noexcept {
  // Each byte is upper-cased before hashing, so names that equalsIgnoringAsciiCase finds equal
  // always hash alike; the transparent lookup depends on this.
  uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (char c : s) h = (h ^ static_cast<uint8_t>(upperAsciiChar(c))) * 1099511628211ull;
  return static_cast<size_t>(h);
}

bool digitsOnly(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string fileNameSafe(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) c = '_';
  }
  // Only the first byte changes, so "..x" becomes "_.x".
  if (!out.empty() && out[0] == '.') out[0] = '_';
  return out;
}

}  // namespace kob
