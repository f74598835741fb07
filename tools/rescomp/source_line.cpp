// SourceLine: word, number and quoted-text reading of one source line.
#include "tools/rescomp/source_line.h"

#include <charconv>

#include "platform/core/codepage.h"

namespace kob::rescomp {

namespace {

// '\r' counts as a blank, so lines with CRLF endings leave no stray character at their end.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Decodes one UTF-8 sequence at `i`; returns its length, 0 when malformed.
size_t decodeUtf8(std::string_view s, size_t i, char32_t& cp) {
  auto b = static_cast<unsigned char>(s[i]);
  // The lead byte gives the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3 and 11110xxx is 4;
  // a stray continuation byte or 0xF8 and above gives 0.
  size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || i + len > s.size()) return 0;
  if (len == 1) {
    cp = b;
    return 1;
  }
  // `0x7F >> len` keeps the lead byte's payload bits: 0x1F for 2 bytes, 0x0F for 3 and 0x07 for 4.
  cp = b & (0x7F >> len);
  for (size_t k = 1; k < len; ++k) {
    auto c = static_cast<unsigned char>(s[i + k]);
    if ((c >> 6) != 0x2) return 0;
    cp = (cp << 6) | (c & 0x3F);
  }
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  // Rejects overlong forms (C0 80 decodes to 0, which is below kMin[2] = 0x80), values past
  // U+10FFFF and surrogates.
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

bool utf8ToCp1252(std::string_view utf8, std::string& out, size_t& bad) {
  out.clear();
  for (size_t i = 0; i < utf8.size();) {
    char32_t cp = 0;
    size_t len = decodeUtf8(utf8, i, cp);
    // Stops at the first failing sequence, whether malformed or missing from the code page; `out`
    // then holds only the text before it.
    if (len == 0 || !cp1252::hasByte(cp)) {
      bad = i;
      return false;
    }
    out.push_back(static_cast<char>(cp1252::fromUnicode(cp)));
    i += len;
  }
  return true;
}

SourceLine::SourceLine(std::string file, int line, std::string_view text)
    : file_(std::move(file)), line_(line), text_(text) {}

void SourceLine::fail(const std::string& message) const { throw SourceError(file_, line_, message); }

void SourceLine::skipBlanks() {
  while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
}

// Scans from the start of the line, ignoring pos_, so the answer does not depend on what has
// already been read.
bool SourceLine::isEmpty() const {
  size_t p = 0;
  while (p < text_.size() && isBlank(text_[p])) ++p;
  return p == text_.size() || text_[p] == '#';
}

bool SourceLine::atEnd() {
  skipBlanks();
  // '#' is tested only where skipBlanks stops, at the start of a word, so "a#b" stays one word.
  return pos_ == text_.size() || text_[pos_] == '#';
}

// The returned view points into the source text, so it is valid only while that text lives.
std::string_view SourceLine::word() {
  if (atEnd()) return {};
  size_t start = pos_;
  while (pos_ < text_.size() && !isBlank(text_[pos_])) ++pos_;
  return text_.substr(start, pos_ - start);
}

std::string_view SourceLine::requireWord(std::string_view what) {
  std::string_view w = word();
  if (w.empty()) fail("manca " + std::string(what));
  return w;
}

// The sign and the "0x" prefix are stripped first because from_chars accepts neither; "-0x10"
// gives -16, and a bare "0x" is parsed as decimal and fails.
int64_t SourceLine::number(std::string_view what, int64_t lo, int64_t hi) {
  std::string_view w = requireWord(what);
  std::string_view digits = w;
  bool negative = false;
  if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
    negative = digits[0] == '-';
    digits.remove_prefix(1);
  }
  int base = 10;
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits.remove_prefix(2);
  }
  int64_t v = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v, base);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
    fail(std::string(what) + ": numero non valido \"" + std::string(w) + "\"");
  // The sign is applied after parsing, so the magnitude itself must fit in int64_t.
  if (negative) v = -v;
  if (v < lo || v > hi)
    fail(std::string(what) + ": " + std::to_string(v) + " fuori dai limiti " + std::to_string(lo) +
         ".." + std::to_string(hi));
  return v;
}

// The text must run to the last non-blank character of the line, which must be a quote; `last ==
// pos_` rejects a lone quote, and a comment after the closing quote fails.
std::string SourceLine::quoted(std::string_view what) {
  skipBlanks();
  size_t last = text_.find_last_not_of(" \t\r");
  if (pos_ >= text_.size() || text_[pos_] != '"' || last == pos_ || text_[last] != '"')
    fail(std::string(what) + ": atteso un testo tra virgolette");
  std::string_view inner = text_.substr(pos_ + 1, last - pos_ - 1);
  std::string out;
  size_t bad = 0;
  if (!utf8ToCp1252(inner, out, bad))
    fail(std::string(what) + ": carattere non rappresentabile in Windows-1252 alla colonna " +
         std::to_string(pos_ + 2 + bad));
  // Moving to the end of the line lets expectEnd pass and makes any later word() return "".
  pos_ = text_.size();
  return out;
}

// A trailing "#" comment counts as the end, because atEnd accepts it.
void SourceLine::expectEnd() {
  if (!atEnd()) fail("testo in più: \"" + std::string(text_.substr(pos_)) + "\"");
}

}  // namespace kob::rescomp
