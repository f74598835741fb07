// Calendar dates as Julian day numbers, the empty date, and their text forms:
// "YYYYMMDD" for keys and comparisons, the DATEFORMAT picture ("dd/mm/yyyy",
// "mm/dd/yy", ...) for the screen, two-digit years placed by EPOCH.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kob {

class Date {
 public:
  // The empty date: sorts before every real date, shows as blanks.
  constexpr Date() = default;
  static constexpr Date fromJulian(int32_t jd) { return Date(jd); }
  // An invalid year, month or day gives the empty date. Years 1 to 9999.
  static Date fromYmd(int year, int month, int day);
  // "YYYYMMDD"; blanks or an invalid date give the empty date.
  static Date fromDtos(std::string_view s);
  // Reads a date typed in the given picture (the DATEFORMAT setting). A year of
  // one or two digits falls in the hundred years that begin with `epoch`.
  // Anything that is not a valid date gives the empty date.
  static Date parse(std::string_view text, std::string_view format, int epoch);

  constexpr bool empty() const { return jd_ == 0; }
  constexpr int32_t julian() const { return jd_; }
  int year() const;
  int month() const;
  int day() const;
  void ymd(int& year, int& month, int& day) const;
  // 1 = Sunday ... 7 = Saturday; 0 for the empty date.
  int dayOfWeek() const;

  // "YYYYMMDD", or eight blanks for the empty date.
  std::string dtos() const;
  // The date in the picture ("dd/mm/yyyy"); the empty date keeps the
  // separators and puts blanks for the digits ("  /  /    ").
  std::string format(std::string_view format) const;

  constexpr Date plusDays(int32_t n) const { return empty() ? Date() : Date(jd_ + n); }
  constexpr auto operator<=>(const Date&) const = default;

  static bool isLeapYear(int year);
  static int daysInMonth(int year, int month);
  // Today by the local clock.
  static Date today();

 private:
  constexpr explicit Date(int32_t jd) : jd_(jd) {}
  int32_t jd_ = 0;
};

}  // namespace kob
