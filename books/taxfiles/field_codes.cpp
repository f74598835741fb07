// The encoders: every width is filled exactly, numbers by the one rounding
// rule, dates as "ddmmyyyy".
#include "books/taxfiles/field_codes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "platform/core/number.h"
#include "platform/core/text.h"

namespace kob::taxfiles {
namespace {

// Numbers stand as they are and texts are trimmed and parsed; any other kind of value (date,
// logical, empty) counts as 0.
double numberOf(const Value& v) {
  if (v.isNumber()) return v.asNumber();
  if (v.isText()) return parseNumber(trimmed(v.asText()));
  return 0.0;
}

// Only the digits of the magnitude, with no sign, so each caller places the minus sign itself.
std::string digitsOf(long long n) { return std::to_string(n < 0 ? -n : n); }

// A string that does not fit is not cut: it becomes `width` asterisks. For example, "12345" in
// width 3 gives "***".
std::string rightAligned(std::string s, size_t width, char fill) {
  if (s.size() > width) return std::string(width, '*');
  return std::string(width - s.size(), fill) + s;
}

// A date as eight digits, for example 3 March 2024 gives "03032024".
std::string ddmmyyyy(Date d) {
  int y = 0, m = 0, day = 0;
  d.ymd(y, m, day);
  // Years 0-9999 are written digit by digit. Any other year falls back to rightAligned, so a
  // five-digit year comes out as "****" in the year's four places.
  if (y >= 0 && y <= 9999) {
    const char t[8] = {static_cast<char>('0' + day / 10),     static_cast<char>('0' + day % 10),
                       static_cast<char>('0' + m / 10),       static_cast<char>('0' + m % 10),
                       static_cast<char>('0' + y / 1000),     static_cast<char>('0' + y / 100 % 10),
                       static_cast<char>('0' + y / 10 % 10), static_cast<char>('0' + y % 10)};
    return std::string(t, 8);
  }
  return rightAligned(std::to_string(day), 2, '0') + rightAligned(std::to_string(m), 2, '0') +
         rightAligned(std::to_string(y), 4, '0');
}

// A value's text for the text and date fields: texts copied, numbers as their shortest decimal,
// dates as "ddmmyyyy". An empty date or any other kind gives "".
std::string textOf(const Value& v) {
  if (v.isText()) return v.textCopy();
  if (v.isNumber()) return shortestDecimal(v.asNumber());
  if (v.isDate()) return v.asDate().empty() ? std::string() : ddmmyyyy(v.asDate());
  return {};
}

// The kind decides which encoder a non-positional field goes through; `none` marks a type the file
// does not accept.
enum class FieldType { none, text, date, number };

// The kind of a non-positional field's type: texts AN CF PI PN PR PE, dates
// DA DT, numbers NU CB NP.
FieldType fieldType(std::string_view type) {
  // Every accepted type has exactly two characters, so any other length is refused at once.
  if (type.size() != 2) return FieldType::none;
  switch (type[0]) {
    case 'A': return type[1] == 'N' ? FieldType::text : FieldType::none;
    case 'C': return type[1] == 'F' ? FieldType::text : type[1] == 'B' ? FieldType::number : FieldType::none;
    case 'P':
      return type[1] == 'I' || type[1] == 'N' || type[1] == 'R' || type[1] == 'E' ? FieldType::text : FieldType::none;
    case 'D': return type[1] == 'A' || type[1] == 'T' ? FieldType::date : FieldType::none;
    case 'N': return type[1] == 'U' || type[1] == 'P' ? FieldType::number : FieldType::none;
    default: return FieldType::none;
  }
}

}  // namespace

// CB and CE depend only on whether the value is empty and are answered before any number is read.
std::optional<std::string> formatta(const Value& value, std::string_view type, size_t width) {
  if (type == "CB") return std::string(value.isEmpty() ? "0" : "1");
  if (type == "CE") return std::string(value.isEmpty() ? "01" : "10");
  // Any type other than NN and NU returns nullopt.
  if (type != "NN" && type != "NU") return std::nullopt;
  // The number is rounded half away from zero to units, so 2.5 gives 3 and -2.5 gives -3.
  const long long n = std::llround(roundHalfAway(numberOf(value), 0));
  // NN keeps the minus sign inside to_string, padded with blanks: -42 in width 5 gives "  -42".
  if (type == "NN") return n == 0 ? std::string(width, ' ') : rightAligned(std::to_string(n), width, ' ');
  // NU pads with zeros: 42 in width 5 gives "00042".
  if (n >= 0) return rightAligned(digitsOf(n), width, '0');
  // A negative NU needs one place for the sign and at least one for a digit.
  if (width < 2) return std::string(width, '*');
  // -42 in width 5 gives the body "0042" and then "-0042". A body that overflowed to asterisks
  // makes the whole field asterisks rather than "-***".
  const std::string body = rightAligned(digitsOf(n), width - 1, '0');
  return body.find('*') == std::string::npos ? "-" + body : std::string(width, '*');
}

// Text is trimmed, parsed as dd/mm/yyyy into a date, and then goes through dtosi like any date
// value.
std::string fdata(const Value& value) {
  if (value.isText()) return dtosi(Value::date(Date::parse(trimmed(value.asText()), "dd/mm/yyyy", 1900)));
  return dtosi(value);
}

// Anything that is not a non-empty date gives eight zeros, so the result is eight characters for
// every date whose year is 0-9999.
std::string dtosi(const Value& value) {
  if (!value.isDate() || value.asDate().empty()) return "00000000";
  return ddmmyyyy(value.asDate());
}

// Built by appendCampoNonPosiz into a fresh string, so both forms encode identically; its refusal
// becomes nullopt.
std::optional<std::string> campoNonPosiz(std::string_view code, int column, std::string_view type, const Value& value) {
  std::string out;
  if (!appendCampoNonPosiz(out, code, column, type, value)) return std::nullopt;
  return out;
}

namespace {

constexpr size_t kPlaceWidth = 8;  // the code (5) and the column (3 digits)
// The value part of every field, after the code and the column.
constexpr size_t kFieldWidth = 16;

// One whole field, its place and its value, made on the stack and
// appended at once.
using FieldCell = std::array<char, kPlaceWidth + kFieldWidth>;
// Ties the local cell layout to the header's kCampoWidth, so each put/append writes exactly the
// width the header promises.
static_assert(kPlaceWidth + kFieldWidth == kCampoWidth);

// `s` cut or padded with blanks to `width` at `at`.
void fitAt(char* at, std::string_view s, size_t width) {
  // Longer text is cut at `width`, shorter text is padded with blanks; no terminator is written.
  const size_t n = std::min(width, s.size());
  std::copy_n(s.data(), n, at);
  std::fill_n(at + n, width - n, ' ');
}

// `n` right-aligned with `fill` in `width` at `at`; asterisks when it is
// wider.
void rightAt(char* at, long long n, size_t width, char fill) {
  // Twenty-four characters hold any long long with its sign (at most 20).
  char digits[24];
  const size_t size = static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, n).ptr - digits);
  // A number wider than the field becomes asterisks: 1234 in width 3 gives "***".
  if (size > width) {
    std::fill_n(at, width, '*');
    return;
  }
  std::fill_n(at, width - size, fill);
  std::copy_n(digits, size, at + width - size);
}

// `n` (zero or more, of `width` digits at most) right-aligned with blanks
// in `width` at `at`, its digits written from the right; any other through
// rightAt.
void numberAt(char* at, long long n, size_t width) {
  // kLimits[w] is 10^w, the smallest number with w+1 digits.
  static constexpr long long kLimits[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000,
                                          1000000000, 10000000000, 100000000000, 1000000000000,
                                          10000000000000, 100000000000000, 1000000000000000,
                                          10000000000000000, 100000000000000000, 1000000000000000000};
  // The fast path takes only non-negative numbers that fit. Negative numbers, widths of 19 or more
  // and numbers too wide go through rightAt. For example, 42 in width 16 writes '2' and '4' from
  // the right, then 14 blanks.
  if (n < 0 || width >= std::size(kLimits) || n >= kLimits[width]) {
    rightAt(at, n, width, ' ');
    return;
  }
  char* p = at + width;
  // A do-while, so zero still writes one '0'.
  do {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  std::fill(at, p, ' ');
}

// The code (5) and the column (3 digits) of a field at `at`; a column of
// 0-999 is written digit by digit.
void putPlace(char* at, const CampoCode& code, int column) {
  // CampoCode already holds exactly five characters, so they are copied as they stand.
  std::copy_n(code.data(), 5, at);
  // For example, column 7 gives "007".
  if (column >= 0 && column <= 999) {
    at[5] = static_cast<char>('0' + column / 100);
    at[6] = static_cast<char>('0' + column / 10 % 10);
    at[7] = static_cast<char>('0' + column % 10);
  } else {
    // Columns outside 0-999 go through rightAt, which gives "***" for 1000 and above.
    rightAt(at + 5, column, 3, '0');
  }
}

// A date's text right-aligned in the field at `at`.
void putDateText(char* at, std::string_view t) {
  // Text longer than the 16-character field becomes asterisks; shorter text is right-aligned with
  // blanks.
  if (t.size() > kFieldWidth) {
    std::fill_n(at, kFieldWidth, '*');
    return;
  }
  std::fill_n(at, kFieldWidth - t.size(), ' ');
  std::copy_n(t.data(), t.size(), at + kFieldWidth - t.size());
}

}  // namespace

// Column and type are checked before anything is appended, so a refused field leaves `out`
// untouched.
bool appendCampoNonPosiz(std::string& out, std::string_view code, int column, std::string_view type, const Value& value) {
  if (column < 0 || column > 999) return false;
  const FieldType kind = fieldType(type);
  if (kind == FieldType::none) return false;
  if (kind == FieldType::text) {
    // A text value is passed as a view without a copy; numbers and dates become text through
    // textOf. fitAt cuts anything past 16 characters.
    if (value.isText()) appendCampoText(out, code, column, value.asText());
    else appendCampoText(out, code, column, textOf(value));
  } else if (kind == FieldType::date) {
    // A real date goes through putCampoDate. Any other value has its trimmed text right-aligned as
    // it is, so a text such as "01/02/2024" keeps its slashes.
    if (value.isDate()) {
      appendCampoDate(out, code, column, value.asDate());
    } else {
      FieldCell cell;
      putPlace(cell.data(), CampoCode(code), column);
      putDateText(cell.data() + kPlaceWidth, trimmed(textOf(value)));
      out.append(cell.data(), cell.size());
    }
  } else {
    // Numbers are truncated toward zero here, not rounded as in formatta: 3.9 gives 3 and -3.9
    // gives -3.
    long long n = static_cast<long long>(std::trunc(numberOf(value)));
    // NP keeps only the magnitude: -5 is written as 5.
    if (type == "NP" && n < 0) n = -n;
    appendCampoNumber(out, code, column, n);
  }
  return true;
}

// The code is cut or blank-padded to five characters once, for example "AB" gives "AB   ".
CampoCode::CampoCode(std::string_view code) { fitAt(text_, code, sizeof text_); }

// These string_view overloads build a CampoCode on each call; code shared by many fields should
// use the CampoCode overloads.
void appendCampoText(std::string& out, std::string_view code, int column, std::string_view text) {
  appendCampoText(out, CampoCode(code), column, text);
}

void appendCampoDate(std::string& out, std::string_view code, int column, Date date) {
  appendCampoDate(out, CampoCode(code), column, date);
}

void appendCampoNumber(std::string& out, std::string_view code, int column, long long number) {
  appendCampoNumber(out, CampoCode(code), column, number);
}

void putCampoText(char* at, const CampoCode& code, int column, std::string_view text) {
  putPlace(at, code, column);
  fitAt(at + kPlaceWidth, text, kFieldWidth);
}

// An empty date is written as "00000000" right-aligned (eight blanks first). A year outside 0-9999
// takes ddmmyyyy's fallback text.
void putCampoDate(char* at, const CampoCode& code, int column, Date date) {
  putPlace(at, code, column);
  char* t = at + kPlaceWidth;
  int y = 0, m = 0, day = 0;
  // ymd is called only on a non-empty date.
  if (!date.empty()) date.ymd(y, m, day);
  if (date.empty() || y < 0 || y > 9999) {
    putDateText(t, date.empty() ? std::string("00000000") : ddmmyyyy(date));
    return;
  }
  // Eight blanks, then the eight digits: 5 January 2024 gives eight blanks and "05012024".
  std::fill_n(t, kFieldWidth - 8, ' ');
  t += kFieldWidth - 8;
  t[0] = static_cast<char>('0' + day / 10);
  t[1] = static_cast<char>('0' + day % 10);
  t[2] = static_cast<char>('0' + m / 10);
  t[3] = static_cast<char>('0' + m % 10);
  t[4] = static_cast<char>('0' + y / 1000);
  t[5] = static_cast<char>('0' + y / 100 % 10);
  t[6] = static_cast<char>('0' + y / 10 % 10);
  t[7] = static_cast<char>('0' + y % 10);
}

// Blank-filled and right-aligned. A negative number keeps its sign through rightAt, for example
// -42 gives 13 blanks and "-42".
void putCampoNumber(char* at, const CampoCode& code, int column, long long number) {
  putPlace(at, code, column);
  numberAt(at + kPlaceWidth, number, kFieldWidth);
}

// The 24 characters are built in a stack cell and appended in one call.
void appendCampoText(std::string& out, const CampoCode& code, int column, std::string_view text) {
  FieldCell cell;
  putCampoText(cell.data(), code, column, text);
  out.append(cell.data(), cell.size());
}

void appendCampoDate(std::string& out, const CampoCode& code, int column, Date date) {
  FieldCell cell;
  putCampoDate(cell.data(), code, column, date);
  out.append(cell.data(), cell.size());
}

void appendCampoNumber(std::string& out, const CampoCode& code, int column, long long number) {
  FieldCell cell;
  putCampoNumber(cell.data(), code, column, number);
  out.append(cell.data(), cell.size());
}

// Debit 0 and credit 0 give ' ', debit 100 and credit 100 give 'P' (difference 0), debit 30 and
// credit 50 give 'N'. Amounts whose sum is zero, such as 50 and -50, also give ' '.
char segnoSezione(Cents debit, Cents credit) {
  if ((debit + credit).count() == 0) return ' ';
  return (debit - credit).count() >= 0 ? 'P' : 'N';
}

std::string statusCds(std::string_view flag) {
  // The flag is trimmed first, so " P " counts as "P". The comparisons are case-sensitive, so "p"
  // gives "".
  const std::string f = trimmed(flag);
  if (f.empty()) return "NON PRONTA";
  if (f == "N") return "NON TENUTA";
  if (f == "P") return "PRONTA";
  if (f == "T") return "TRASMESSA";
  return {};
}

bool extraCee(std::string_view country) {
  // The 29 codes compared against; a match means inside the Union.
  static constexpr std::array<std::string_view, 29> kUnion = {
      "AT", "BE", "BG", "CY", "HR", "DK", "EE", "FI", "FR", "DE", "GB", "EL", "GR", "IE", "IT",
      "LV", "LT", "LU", "MT", "NL", "PL", "PT", "CZ", "SK", "RO", "SI", "ES", "SE", "HU"};
  const std::string_view c = trimmedView(country);
  // A blank code or one that is not two characters counts as outside the Union.
  if (c.size() != 2) return true;
  // The comparison ignores case, so "it" gives false.
  const char first = upperAsciiChar(c[0]), second = upperAsciiChar(c[1]);
  for (std::string_view u : kUnion)
    if (u[0] == first && u[1] == second) return false;
  return true;
}

}  // namespace kob::taxfiles
