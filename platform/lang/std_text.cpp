// Text functions: Len, Left, Right, SubStr, At, RAt, Upper, Lower, the trims
// and pads, Space, Replicate, StrTran, Stuff, Chr, Asc, the character tests,
// Descend and HardCR. Texts are binary-safe Windows-1252 bytes; positions are
// 1-based as in the language.
#include <algorithm>

#include "platform/core/error.h"
#include "platform/core/picture.h"
#include "platform/core/text.h"
#include "platform/lang/stdlib.h"

namespace kob::stdlib {

namespace {

// The longest text a function builds; beyond it the call raises "String overflow".
constexpr int64_t kMaxText = int64_t{1} << 28;

// Builds the String overflow error with the function's upper-cased name and every argument; unlike
// argumentError, it does not set canSubstitute.
Value overflow(Runtime& rt, std::string_view function, const Args& a) {
  auto e = makeError(eg::kStrOverflow, 1234, "BASE", "String overflow", upperName(function));
  for (int i = 0; i < a.size(); ++i) e->args.push_back(a[i]);
  return rt.raise(e);
}

// Argument i as a whole number through toInteger: NaN gives 0, and the value is clamped to plus or
// minus 2^53 before truncation.
int64_t integerArg(const Args& a, int i) { return toInteger(a[i].asNumber()); }
Value integer(size_t n) { return Value::integer(static_cast<int64_t>(n)); }

Value len(Runtime& rt, Args& a) {
  // Len counts bytes for text and items for arrays; any other type raises subcode 1111.
  if (a[0].isText()) return integer(a[0].asText().size());
  if (a[0].isArray()) return integer(a[0].asArray()->items.size());
  return argumentError(rt, "LEN", a, 1111);
}

Value left(Runtime& rt, Args& a) {
  if (!a[0].isText() || !a[1].isNumber()) return argumentError(rt, "LEFT", a, 1124);
  std::string_view s = a[0].asText();
  // The count is clamped to 0..length, so a negative count gives "" and a count past the end gives
  // the whole text.
  int64_t n = std::clamp<int64_t>(integerArg(a, 1), 0, static_cast<int64_t>(s.size()));
  return Value::text(s.substr(0, static_cast<size_t>(n)));
}

Value right(Runtime& rt, Args& a) {
  if (!a[0].isText() || !a[1].isNumber()) return argumentError(rt, "RIGHT", a, 1124);
  std::string_view s = a[0].asText();
  int64_t n = std::clamp<int64_t>(integerArg(a, 1), 0, static_cast<int64_t>(s.size()));
  // After clamping, size - n is always a valid offset: Right("abcde", 2) starts at offset 3 and
  // gives "de".
  return Value::text(s.substr(s.size() - static_cast<size_t>(n)));
}

// SubStr(text, start [, count]): a negative start counts from the end; 0 is 1.
Value subStr(Runtime& rt, Args& a) {
  if (!a[0].isText() || !a[1].isNumber() || !absentOrNumber(a, 2)) return argumentError(rt, "SUBSTR", a, 1110);
  std::string_view s = a[0].asText();
  const int64_t size = static_cast<int64_t>(s.size());
  // Start becomes 0-based. A positive n becomes n - 1, and 0 stays 0 (the same as 1). A negative n
  // counts from the end and stops at 0: for "abcde", -2 gives offset 3 ("de") and -9 gives 0.
  int64_t start = integerArg(a, 1);
  if (start < 0)
    start = std::max<int64_t>(size + start, 0);
  else if (start > 0)
    start -= 1;
  // A start at or past the end gives the empty text before count is read, which keeps size - start
  // positive below.
  if (start >= size) return Value::text("");
  // Count is clamped to the bytes that remain, so a negative count gives "" and an oversized one
  // stops at the end.
  int64_t count = a.has(2) ? std::clamp<int64_t>(integerArg(a, 2), 0, size - start) : size - start;
  return Value::text(s.substr(static_cast<size_t>(start), static_cast<size_t>(count)));
}

Value at(Runtime& rt, Args& a) {
  if (!a[0].isText() || !a[1].isText()) return argumentError(rt, "AT", a, 1108);
  std::string_view sub = a[0].asText(), s = a[1].asText();
  // An empty search text gives 0 rather than position 1.
  if (sub.empty()) return Value::integer(0);
  size_t p = s.find(sub);
  // A found offset is returned 1-based; not found is 0. RAt below does the same with the last
  // occurrence.
  return Value::integer(p == std::string_view::npos ? 0 : static_cast<int64_t>(p) + 1);
}

Value rat(Runtime& rt, Args& a) {
  if (!a[0].isText() || !a[1].isText()) return argumentError(rt, "RAT", a, 1109);
  std::string_view sub = a[0].asText(), s = a[1].asText();
  if (sub.empty()) return Value::integer(0);
  size_t p = s.rfind(sub);
  return Value::integer(p == std::string_view::npos ? 0 : static_cast<int64_t>(p) + 1);
}

Value upperFn(Runtime& rt, Args& a) {
  if (!a[0].isText()) return argumentError(rt, "UPPER", a, 1102);
  return Value::text(upper(a[0].asText()));
}

Value lowerFn(Runtime& rt, Args& a) {
  if (!a[0].isText()) return argumentError(rt, "LOWER", a, 1103);
  return Value::text(lower(a[0].asText()));
}

// Drops only leading blanks, not tabs; an all-blank text gives the empty view.
std::string_view trimLeft(std::string_view s) {
  size_t start = s.find_first_not_of(' ');
  return start == std::string_view::npos ? std::string_view() : s.substr(start);
}

Value rTrim(Runtime& rt, Args& a) {
  if (!a[0].isText()) return argumentError(rt, "TRIM", a, 1100);
  return Value::text(trimRight(a[0].asText()));
}

Value lTrim(Runtime& rt, Args& a) {
  if (!a[0].isText()) return argumentError(rt, "LTRIM", a, 1101);
  return Value::text(trimLeft(a[0].asText()));
}

Value allTrim(Runtime& rt, Args& a) {
  if (!a[0].isText()) return argumentError(rt, "ALLTRIM", a, 1133);
  // Trims right first, then left, on views, so only the final result is copied into a Value.
  return Value::text(trimLeft(trimRight(a[0].asText())));
}

// The text a pad function pads: texts as they are, numbers as Str() trimmed,
// dates as DToC(), logicals as T/F.
std::optional<std::string> padSubject(Runtime& rt, const Value& v) {
  // Any type not handled below gives nullopt, which pad turns into an argument error.
  switch (v.type()) {
    case ValueType::Text:
      return v.textCopy();
    case ValueType::Number:
      // Numbers use Str()'s default formatting, SET FIXED included, with the leading blanks
      // removed.
      return std::string(trimLeft(numberText(rt, v, std::nullopt, std::nullopt)));
    case ValueType::Date:
      return v.asDate().format(rt.settings().dateFormat);
    case ValueType::Logical:
      return std::string(v.asLogical() ? "T" : "F");
    default:
      return std::nullopt;
  }
}

enum class Pad { Right, Left, Centre };

Value pad(Runtime& rt, Args& a, Pad how, std::string_view name) {
  auto subject = padSubject(rt, a[0]);
  // The subject is computed before the width and fill checks; an unsupported subject, a
  // non-numeric width or a non-text fill all raise the same error.
  if (!subject || !a[1].isNumber() || (a.has(2) && !a[2].isText())) return argumentError(rt, name, a, 1120);
  int64_t n = integerArg(a, 1);
  // Widths over kMaxText raise String overflow before any string is built; zero or negative widths
  // give the empty text.
  if (n > kMaxText) return overflow(rt, name, a);
  if (n <= 0) return Value::text("");
  const size_t width = static_cast<size_t>(n);
  // A subject at least as long as the width is cut to its first width bytes, whichever side the
  // padding would have gone.
  if (subject->size() >= width) return Value::text(std::string_view(*subject).substr(0, width));
  // Only the first byte of the fill text is used; an absent or empty fill gives a blank.
  const char fill = a.has(2) && !a[2].asText().empty() ? a[2].asText()[0] : ' ';
  const size_t room = width - subject->size();
  // Centre puts the odd extra fill byte on the right: a room of 5 gives 2 before and 3 after.
  const size_t before = how == Pad::Left ? room : how == Pad::Centre ? room / 2 : 0;
  return Value::text(std::string(before, fill) + *subject + std::string(room - before, fill));
}

Value padR(Runtime& rt, Args& a) { return pad(rt, a, Pad::Right, "PADR"); }
Value padL(Runtime& rt, Args& a) { return pad(rt, a, Pad::Left, "PADL"); }
Value padC(Runtime& rt, Args& a) { return pad(rt, a, Pad::Centre, "PADC"); }

Value space(Runtime& rt, Args& a) {
  if (!a[0].isNumber()) return argumentError(rt, "SPACE", a, 1105);
  int64_t n = integerArg(a, 0);
  if (n > kMaxText) return overflow(rt, "SPACE", a);
  // Negative counts give the empty text.
  return Value::text(std::string(static_cast<size_t>(std::max<int64_t>(n, 0)), ' '));
}

Value replicate(Runtime& rt, Args& a) {
  if (!a[0].isText() || !a[1].isNumber()) return argumentError(rt, "REPLICATE", a, 1106);
  std::string_view s = a[0].asText();
  int64_t n = std::max<int64_t>(integerArg(a, 1), 0);
  // An empty source gives "" for any count, which also keeps the division below from dividing by
  // zero.
  if (s.empty()) return Value::text("");
  // Compares n with kMaxText divided by the length, so the product n * size is never formed and
  // cannot overflow.
  if (n > kMaxText / static_cast<int64_t>(s.size())) return overflow(rt, "REPLICATE", a);
  std::string out;
  out.reserve(s.size() * static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) out += s;
  return Value::text(out);
}

// StrTran(text, search [, replacement [, first occurrence [, count]]]).
Value strTran(Runtime& rt, Args& a) {
  if (!a[0].isText() || !a[1].isText() || (a.has(2) && !a[2].isText()) || !absentOrNumber(a, 3) || !absentOrNumber(a, 4))
    return argumentError(rt, "STRTRAN", a, 1126);
  std::string_view s = a[0].asText(), search = a[1].asText(), with = a[2].asText();
  if (search.empty()) return a[0];
  // Occurrences before the first one to replace are copied as they are; count caps the
  // replacements, and a count of 0 or less replaces none.
  const int64_t first = a.has(3) ? std::max<int64_t>(integerArg(a, 3), 1) : 1;
  const int64_t count = a.has(4) ? integerArg(a, 4) : INT64_MAX;
  std::string out;
  int64_t seen = 0, done = 0;
  size_t pos = 0;
  // Searching resumes after each match, so matches never overlap: StrTran("aaa", "aa", "b") gives
  // "ba".
  for (size_t hit; done < count && (hit = s.find(search, pos)) != std::string_view::npos; pos = hit + search.size()) {
    out.append(s.substr(pos, hit - pos));
    if (++seen >= first) {
      out.append(with);
      ++done;
    } else {
      out.append(search);
    }
    // The length is checked after each match, so a growing result raises String overflow as soon
    // as it passes kMaxText.
    if (static_cast<int64_t>(out.size()) > kMaxText) return overflow(rt, "STRTRAN", a);
  }
  // When count is reached or no match remains, the rest from pos is copied unchanged.
  out.append(s.substr(pos));
  return Value::text(out);
}

// Stuff(text, start, delete count, insertion).
Value stuff(Runtime& rt, Args& a) {
  if (!a[0].isText() || !a[1].isNumber() || !a[2].isNumber() || !a[3].isText())
    return argumentError(rt, "STUFF", a, 1127);
  std::string s = a[0].textCopy();
  const int64_t size = static_cast<int64_t>(s.size());
  // Start is clamped to 1..length+1 and then made 0-based, so a start past the end appends the
  // insertion.
  int64_t start = std::clamp<int64_t>(integerArg(a, 1), 1, size + 1) - 1;
  // The delete count is clamped to the bytes after start: Stuff("abcde", 2, 9, "X") deletes "bcde"
  // and gives "aX".
  int64_t del = std::clamp<int64_t>(integerArg(a, 2), 0, size - start);
  s.replace(static_cast<size_t>(start), static_cast<size_t>(del), a[3].asText());
  return Value::text(s);
}

Value chr(Runtime& rt, Args& a) {
  if (!a[0].isNumber()) return argumentError(rt, "CHR", a, 1104);
  // Reduces the code into 0..255, negatives included: 256 gives 0, -1 gives 255, and 321 gives 65.
  int64_t n = ((integerArg(a, 0) % 256) + 256) % 256;
  return Value::text(std::string(1, static_cast<char>(n)));
}

Value asc(Runtime& rt, Args& a) {
  if (!a[0].isText()) return argumentError(rt, "ASC", a, 1107);
  std::string_view s = a[0].asText();
  // The byte is read as unsigned, so bytes above 127 give 128 to 255; an empty text gives 0.
  return Value::integer(s.empty() ? 0 : static_cast<unsigned char>(s[0]));
}

// One instance per character test: empty text gives false, and otherwise only the first byte is
// tested.
template <bool (*Test)(char)>
Value firstIs(Runtime&, Args& a) {
  std::string_view s = a[0].asText();
  return Value::logical(!s.empty() && Test(s[0]));
}

bool digit(char c) { return charclass::isDigit(c); }

// Descend(value): a value that sorts in the opposite order (for index keys).
Value descend(Runtime& rt, Args& a) {
  const Value& v = a[0];
  switch (v.type()) {
    case ValueType::Text: {
      std::string out = v.textCopy();
      // Each byte b becomes (256 - b) & 0xFF: 0 stays 0, 1 becomes 255, and 65 becomes 191, so
      // bytes 1 to 255 sort in reverse.
      for (char& c : out) c = static_cast<char>((256 - static_cast<unsigned char>(c)) & 0xFF);
      return Value::text(out);
    }
    case ValueType::Number:
      // Numbers are negated and keep their width and decimals.
      return Value::number(-v.asNumber(), v.width(), v.decimals());
    case ValueType::Date:
      // A date becomes an integer that falls as its Julian day rises, so later dates sort first;
      // the result is a number, not a date.
      return Value::integer(5231808 - v.asDate().julian());
    case ValueType::Logical:
      return Value::logical(!v.asLogical());
    case ValueType::Nil:
      // Nil stays nil; every other type not handled above raises subcode 1129.
      return Value();
    default:
      return argumentError(rt, "DESCEND", a, 1129);
  }
}

// HardCR(text): soft line breaks (141, 10) become hard ones (13, 10).
Value hardCr(Runtime& rt, Args& a) {
  if (!a[0].isText()) return argumentError(rt, "HARDCR", a, 1130);
  std::string s = a[0].textCopy();
  // Only a 141 byte directly followed by LF changes; the loop stops one byte before the end, so
  // s[i + 1] is always in range.
  for (size_t i = 0; i + 1 < s.size(); ++i)
    if (s[i] == '\x8d' && s[i + 1] == '\n') s[i] = '\r';
  return Value::text(s);
}

}  // namespace

void registerTextFunctions(Runtime& rt) {
  auto& f = rt.functions();
  f.add("LEN", len);
  f.add("LEFT", left);
  f.add("RIGHT", right);
  f.add("SUBSTR", subStr);
  f.add("AT", at);
  f.add("RAT", rat);
  f.add("UPPER", upperFn);
  f.add("LOWER", lowerFn);
  // TRIM and RTRIM are two names for the same function, and its argument error reports TRIM.
  f.add("TRIM", rTrim);
  f.add("RTRIM", rTrim);
  f.add("LTRIM", lTrim);
  f.add("ALLTRIM", allTrim);
  f.add("PADR", padR);
  f.add("PADL", padL);
  f.add("PADC", padC);
  f.add("SPACE", space);
  f.add("REPLICATE", replicate);
  f.add("STRTRAN", strTran);
  f.add("STUFF", stuff);
  f.add("CHR", chr);
  f.add("ASC", asc);
  f.add("ISDIGIT", firstIs<digit>);
  f.add("ISALPHA", firstIs<charclass::isLetter>);
  f.add("ISUPPER", firstIs<charclass::isUpper>);
  f.add("ISLOWER", firstIs<charclass::isLower>);
  f.add("DESCEND", descend);
  // HARDCR is the only function registered here that is left out of the pure list below.
  f.add("HARDCR", hardCr);
  // Side-effect free: allowed in index keys and conditions.
  rt.functions().markPure({"LEN", "LEFT", "RIGHT", "SUBSTR", "AT", "RAT", "UPPER", "LOWER", "TRIM", "RTRIM", "LTRIM", "ALLTRIM", "PADR", "PADL", "PADC", "SPACE", "REPLICATE", "STRTRAN", "STUFF", "CHR", "ASC", "ISDIGIT", "ISALPHA", "ISUPPER", "ISLOWER", "DESCEND"});
}

}  // namespace kob::stdlib
