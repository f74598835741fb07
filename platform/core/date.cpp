// Dates as Julian day numbers (the proleptic Gregorian calendar).
#include "platform/core/date.h"

#include <cctype>
#include <ctime>

namespace kob {

namespace {

// Fliegel and Van Flandern's conversions, valid for every Gregorian date of
// years 1 to 9999.
int32_t toJulian(int y, int m, int d) {
  // Jan and Feb count as months 13 and 14 of the year before, so the leap day falls at the end of
  // the counted year. Example 2000-03-01: a=0, yy=6800, mm=0, so 1 + 0 + 2482000 + 1700 - 68 + 17
  // - 32045 = 2451605.
  const int a = (14 - m) / 12;
  const int yy = y + 4800 - a;
  const int mm = m + 12 * a - 3;
  return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

// Inverse of toJulian: b counts 400-year cycles of 146097 days, dd 4-year cycles of 1461 days, and
// mm months from March. mm/10 is 1 only for January and February, which moves them back to months
// 1 and 2 of the next year.
void splitJulian(int32_t jd, int& y, int& m, int& d) {
  const int a = jd + 32044;
  const int b = (4 * a + 3) / 146097;
  const int c = a - 146097 * b / 4;
  const int dd = (4 * c + 3) / 1461;
  const int e = c - 1461 * dd / 4;
  const int mm = (5 * e + 2) / 153;
  d = e - (153 * mm + 2) / 5 + 1;
  m = mm + 3 - 12 * (mm / 10);
  y = 100 * b + dd - 4800 + mm / 10;
}

// Order of the day, month and year fields in a DATEFORMAT picture, and the
// number of year letters.
struct DatePicture {
  int order[3] = {0, 1, 2};  // 0 day, 1 month, 2 year
  int yearDigits = 4;
};

// Each change of letter starts a new field, so a run like "yyyy" fills one place; only the first
// three runs count. Example "mm/dd/yy" gives order {1, 0, 2} and yearDigits 2; a picture with no y
// keeps 4.
DatePicture readPicture(std::string_view format) {
  DatePicture p;
  int n = 0;
  char last = 0;
  int yearLetters = 0;
  for (char ch : format) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (c == 'y') ++yearLetters;
    if ((c == 'd' || c == 'm' || c == 'y') && c != last && n < 3)
      p.order[n++] = c == 'd' ? 0 : c == 'm' ? 1 : 2;
    last = c;
  }
  p.yearDigits = yearLetters == 0 ? 4 : yearLetters;
  return p;
}

}  // namespace

Date Date::fromYmd(int year, int month, int day) {
  // daysInMonth rejects Feb 29 outside leap years; every valid date gives a day number far above
  // 0, so it never collides with the empty date.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
    return Date();
  return Date(toJulian(year, month, day));
}

Date Date::fromDtos(std::string_view s) {
  // Only the first eight bytes are read, as 4, 2 and 2 digits; eight blanks fail the digit test,
  // which is how dtos's empty form reads back as empty.
  if (s.size() < 8) return Date();
  int v[3] = {0, 0, 0};
  const int widths[3] = {4, 2, 2};
  size_t pos = 0;
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < widths[i]; ++k, ++pos) {
      const unsigned char c = static_cast<unsigned char>(s[pos]);
      if (!std::isdigit(c)) return Date();
      v[i] = v[i] * 10 + (c - '0');
    }
  }
  return fromYmd(v[0], v[1], v[2]);
}

// Digits build the current field; the first non-digit after digits closes it, and a field may hold
// at most 4 digits. Example "25/12/24" with "dd/mm/yy" and epoch 1950 gives values {25, 12, 24},
// and the year becomes 2024.
Date Date::parse(std::string_view text, std::string_view format, int epoch) {
  const DatePicture pic = readPicture(format);
  int values[3] = {0, 0, 0};
  int digits[3] = {0, 0, 0};
  int field = 0;
  bool any = false;
  for (size_t i = 0; i < text.size() && field < 3; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (std::isdigit(c)) {
      values[field] = values[field] * 10 + (c - '0');
      ++digits[field];
      any = true;
      if (digits[field] > 4) return Date();
    } else if (c == ' ' && digits[field] == 0) {
      continue;
    } else if (digits[field] > 0) {
      ++field;
    } else if (c != ' ') {
      ++field;  // an empty field between two separators
    }
  }
  // Blanks and separators alone ("  /  /    ") give the empty date.
  if (!any) return Date();
  int day = 0, month = 0, year = 0, yearDigits = 0;
  for (int i = 0; i < 3; ++i) {
    // order[i] tells which of day, month and year the i-th typed group is.
    switch (pic.order[i]) {
      case 0: day = values[i]; break;
      case 1: month = values[i]; break;
      default: year = values[i]; yearDigits = digits[i]; break;
    }
  }
  // Also taken when no year was typed. With epoch 1950, "49" gives 1949, below the epoch, so 2049;
  // "50" gives 1950.
  if (yearDigits <= 2) {
    const int century = epoch / 100 * 100;
    year += century;
    if (year < epoch) year += 100;
  }
  return fromYmd(year, month, day);
}

int Date::year() const {
  int y, m, d;
  ymd(y, m, d);
  return y;
}

int Date::month() const {
  int y, m, d;
  ymd(y, m, d);
  return m;
}

int Date::day() const {
  int y, m, d;
  ymd(y, m, d);
  return d;
}

void Date::ymd(int& year, int& month, int& day) const {
  if (empty()) {
    year = month = day = 0;
    return;
  }
  splitJulian(jd_, year, month, day);
}

int Date::dayOfWeek() const {
  if (empty()) return 0;
  // (jd + 1) % 7 is 0 on Sundays. Example 2000-03-01 (2451605): 2451606 % 7 = 3, so 4, a
  // Wednesday.
  return static_cast<int>((jd_ + 1) % 7) + 1;
}

std::string Date::dtos() const {
  // Digits written by hand, zero-padded; fromYmd keeps years within 9999, so four places suffice.
  if (empty()) return std::string(8, ' ');
  int y, m, d;
  ymd(y, m, d);
  char buf[9];
  buf[0] = static_cast<char>('0' + y / 1000 % 10);
  buf[1] = static_cast<char>('0' + y / 100 % 10);
  buf[2] = static_cast<char>('0' + y / 10 % 10);
  buf[3] = static_cast<char>('0' + y % 10);
  buf[4] = static_cast<char>('0' + m / 10);
  buf[5] = static_cast<char>('0' + m % 10);
  buf[6] = static_cast<char>('0' + d / 10);
  buf[7] = static_cast<char>('0' + d % 10);
  return std::string(buf, 8);
}

// A run longer than its value pads zeros on the left; a shorter one drops the high digits, so "yy"
// gives 24 for 2024 and "d" gives 5 for day 25. Other characters are copied.
std::string Date::format(std::string_view format) const {
  int y = 0, m = 0, d = 0;
  if (!empty()) ymd(y, m, d);
  std::string out(format);
  // Each run of one letter takes the low digits of its field, right-aligned.
  // The letters are lowered by hand: only d, m and y matter, and the
  // library's lowering is a call per byte.
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  size_t i = 0;
  while (i < out.size()) {
    const char c = lower(out[i]);
    if (c != 'd' && c != 'm' && c != 'y') {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < out.size() && lower(out[j]) == c) ++j;
    int v = c == 'd' ? d : c == 'm' ? m : y;
    for (size_t k = j; k-- > i;) {
      out[k] = empty() ? ' ' : static_cast<char>('0' + v % 10);
      v /= 10;
    }
    i = j;
  }
  return out;
}

bool Date::isLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int Date::daysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// tm_year counts from 1900 and tm_mon from 0.
Date Date::today() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  return fromYmd(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

}  // namespace kob
