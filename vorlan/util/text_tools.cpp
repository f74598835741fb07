// Small text and array helpers of the program.
#include "vorlan/util/text_tools.h"

#include <algorithm>

namespace kob::util {

namespace {

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// Any byte that is not a hexadecimal digit maps to 0; this is how hexToRgb counts bad digits as 0.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

}  // namespace

// Only the space byte is trimmed; tabs count as text. "  ab " gives first 2 and last 3, so the
// length is 2.
size_t allTrimLength(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return 0;
  return text.find_last_not_of(' ') - first + 1;
}

size_t trimLength(std::string_view text) {
  size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? 0 : last + 1;
}

bool allDigits(std::string_view text, std::optional<size_t> length) {
  // Without a length, the trimmed length is counted from the start of the untrimmed text. " 12"
  // gives n=2, checks " 1" and so answers false.
  size_t n = length ? *length : allTrimLength(text);
  if (n > text.size()) return false;
  return std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), isAsciiDigit);
}

// Every piece between separators is measured, including empty ones. "ab;;cde" gives 2, 0 and 3, so
// the answer is 3; an empty text is one piece of 0.
size_t maxTokenLength(std::string_view text, char separator) {
  size_t best = 0;
  size_t start = 0;
  while (true) {
    size_t end = text.find(separator, start);
    size_t len = (end == std::string_view::npos ? text.size() : end) - start;
    best = std::max(best, len);
    if (end == std::string_view::npos) return best;
    start = end + 1;
  }
}

int asciiAt(std::string_view text, std::optional<long long> position) {
  // The default position is the size, which is the last byte. An empty text gives 0, which is out
  // of range, so the answer is 0.
  long long pos = position ? *position : static_cast<long long>(text.size());
  if (pos < 1 || pos > static_cast<long long>(text.size())) return 0;
  // The cast to unsigned char makes bytes above 127 give 128..255 instead of negative values.
  return static_cast<unsigned char>(text[static_cast<size_t>(pos - 1)]);
}

size_t charCount(char ch, std::string_view text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), ch));
}

std::string charRemove(std::string_view text, std::string_view chars) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (chars.find(c) == std::string_view::npos) out.push_back(c);
  return out;
}

std::string charSwap(std::string_view text, char ch, std::string_view replacement) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == ch) out.append(replacement);
    else out.push_back(c);
  }
  return out;
}

std::string strExpand(std::string_view text, std::string_view filler) {
  std::string out;
  // Returning early for an empty text keeps size()-1 in the reservation from wrapping around.
  if (text.empty()) return out;
  out.reserve(text.size() + (text.size() - 1) * filler.size());
  out.push_back(text[0]);
  for (size_t i = 1; i < text.size(); ++i) {
    out.append(filler);
    out.push_back(text[i]);
  }
  return out;
}

std::array<double, 3> hexToRgb(std::string_view hex) {
  auto byteAt = [&](size_t i) {
    int hi = i < hex.size() ? hexDigit(hex[i]) : 0;
    int lo = i + 1 < hex.size() ? hexDigit(hex[i + 1]) : 0;
    return static_cast<double>(hi * 16 + lo) / 255.0;
  };
  // The pairs at 0, 2 and 4 are blue, green and red, and they are returned reversed. "0000FF"
  // gives {1,0,0}; a short "FF" gives {0,0,1}.
  return {byteAt(4), byteAt(2), byteAt(0)};
}

size_t arrayMaxTextLength(std::span<const Value> items) {
  size_t best = 0;
  for (const Value& v : items)
    if (v.isText()) best = std::max(best, v.asText().size());
  return best;
}

Value arrayTotal(std::span<const Value> items) {
  double sum = 0;
  int decimals = 0;
  for (const Value& v : items) {
    if (!v.isNumber()) continue;
    sum += v.asNumber();
    // The total keeps the largest decimals seen, so elements with 1 and 2 decimals give a total
    // with 2.
    decimals = std::max(decimals, v.decimals());
  }
  return Value::number(sum, 0, decimals);
}

}  // namespace kob::util
