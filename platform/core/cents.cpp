// Cents: reading a numeric field's text and the written forms.
#include "platform/core/cents.h"

#include <algorithm>
#include <iterator>

namespace kob {
namespace {

// The magnitude as unsigned, so that the smallest int64_t has one too.
uint64_t magnitude(int64_t n) { return n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n); }

// The digits of `n` from the last, the cents after `point`, the whole part
// grouped by threes with `group` (0: no grouping), the sign last. Returns
// the count written into `reversed` (room for 32).
size_t writeReversed(int64_t n, char point, char group, char* reversed) {
  uint64_t rest = magnitude(n);
  size_t at = 0;
  reversed[at++] = static_cast<char>('0' + rest % 10);
  reversed[at++] = static_cast<char>('0' + rest / 10 % 10);
  reversed[at++] = point;
  rest /= 100;
  for (int digits = 0; digits == 0 || rest > 0; ++digits, rest /= 10) {
    if (group != 0 && digits > 0 && digits % 3 == 0) reversed[at++] = group;
    reversed[at++] = static_cast<char>('0' + rest % 10);
  }
  if (n < 0) reversed[at++] = '-';
  return at;
}

std::string written(int64_t n, char point, char group) {
  char reversed[32];
  const size_t size = writeReversed(n, point, group, reversed);
  return {std::make_reverse_iterator(reversed + size), std::make_reverse_iterator(reversed)};
}

}  // namespace

std::optional<Cents> Cents::ofFieldText(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && text[i] == '-') negative = true, ++i;
  int64_t units = 0;
  int digits = 0, fraction = -1;  // fraction: digits after the point, -1 before it
  for (; i < text.size() && text[i] != ' '; ++i) {
    const char c = text[i];
    if (c == '.' && fraction < 0) {
      fraction = 0;
      continue;
    }
    if (c < '0' || c > '9' || ++digits > 15) return std::nullopt;
    units = units * 10 + (c - '0');
    if (fraction >= 0) ++fraction;
  }
  for (; i < text.size(); ++i)
    if (text[i] != ' ') return std::nullopt;
  if (fraction < 0) fraction = 0;
  if (fraction > 2) return std::nullopt;
  for (int k = fraction; k < 2; ++k) units *= 10;
  return whole(negative ? -units : units);
}

std::string Cents::plain(char point) const { return written(count_, point, 0); }

std::optional<std::string> Cents::fieldText(int width) const {
  const std::string text = plain();
  if (width < 0 || text.size() > static_cast<size_t>(width)) return std::nullopt;
  return std::string(static_cast<size_t>(width) - text.size(), ' ') + text;
}

std::string Cents::italian() const { return written(count_, ',', '.'); }

size_t Cents::italianSize() const {
  char reversed[32];
  return writeReversed(count_, ',', '.', reversed);
}

char* Cents::putItalian(char* at, size_t width) const {
  char reversed[32];
  const size_t size = writeReversed(count_, ',', '.', reversed);
  char* const end = at + std::max(width, size);
  std::fill(at, end - size, ' ');
  std::reverse_copy(reversed, reversed + size, end - size);
  return end;
}

bool Cents::appendItalian(std::string& out, size_t width) const {
  char reversed[32];
  const size_t size = writeReversed(count_, ',', '.', reversed);
  if (size > width) return false;
  out.append(width - size, ' ');
  out.append(std::make_reverse_iterator(reversed + size), std::make_reverse_iterator(reversed));
  return true;
}

}  // namespace kob
