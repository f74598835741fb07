// Date and time functions: Date, Day, Month, Year, DoW, CDoW and CMonth (in
// Italian), DToS, SToD, DToC, CToD (two-digit years placed by SET EPOCH),
// Time and Seconds. The empty date gives 0 and "" where a number or a name is
// asked.
#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/lang/stdlib.h"

namespace kob::stdlib {

namespace {

constexpr const char* kDayNames[] = {"Domenica",   "Luned\xec",  "Marted\xec", "Mercoled\xec",
                                     "Gioved\xec", "Venerd\xec", "Sabato"};
// Both name tables are indexed from 1-based results: cdow uses dayOfWeek() - 1 and cmonth uses
// month() - 1.
constexpr const char* kMonthNames[] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                                       "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};

Value today(Runtime&, Args&) { return Value::date(Date::today()); }

// Shared by Day, Month and Year. It checks for a date, then calls the given member through the
// pointer. An empty date gives 0 without calling it. Width is the display width of the result.
Value datePart(Runtime& rt, Args& a, const char* name, int (Date::*part)() const, int width) {
  if (!a[0].isDate()) return argumentError(rt, name, a, 1114);
  Date d = a[0].asDate();
  return Value::number(d.empty() ? 0 : (d.*part)(), width, 0);
}

Value day(Runtime& rt, Args& a) { return datePart(rt, a, "DAY", &Date::day, 3); }
Value month(Runtime& rt, Args& a) { return datePart(rt, a, "MONTH", &Date::month, 3); }
Value year(Runtime& rt, Args& a) { return datePart(rt, a, "YEAR", &Date::year, 5); }

Value dow(Runtime& rt, Args& a) {
  if (!a[0].isDate()) return argumentError(rt, "DOW", a, 1115);
  // No empty-date test here; the result is whatever dayOfWeek returns for that date.
  return Value::number(a[0].asDate().dayOfWeek(), 3, 0);
}

Value cdow(Runtime& rt, Args& a) {
  if (!a[0].isDate()) return argumentError(rt, "CDOW", a, 1117);
  int d = a[0].asDate().dayOfWeek();
  // A day of week of 0 gives the empty text; otherwise 1 maps to kDayNames[0].
  return Value::text(d == 0 ? "" : kDayNames[d - 1]);
}

Value cmonth(Runtime& rt, Args& a) {
  if (!a[0].isDate()) return argumentError(rt, "CMONTH", a, 1116);
  Date d = a[0].asDate();
  // The empty date is tested before the lookup, which is valid only for months 1 to 12.
  return Value::text(d.empty() ? "" : kMonthNames[d.month() - 1]);
}

Value dtos(Runtime& rt, Args& a) {
  if (!a[0].isDate()) return argumentError(rt, "DTOS", a, 1120);
  return Value::text(a[0].asDate().dtos());
}

Value stod(Runtime& rt, Args& a) {
  if (a.has(0) && !a[0].isText()) return argumentError(rt, "STOD", a, 1121);
  return Value::date(Date::fromDtos(a[0].asText()));
}

Value dtoc(Runtime& rt, Args& a) {
  if (!a[0].isDate()) return argumentError(rt, "DTOC", a, 1118);
  // DToC and CToD both read the current date format from settings, so the same date can give
  // different text after that setting changes.
  return Value::text(a[0].asDate().format(rt.settings().dateFormat));
}

Value ctod(Runtime& rt, Args& a) {
  if (!a[0].isText()) return argumentError(rt, "CTOD", a, 1119);
  // The epoch from settings goes to the parser, which uses it to place two-digit years.
  return Value::date(Date::parse(a[0].asText(), rt.settings().dateFormat, rt.settings().epoch));
}

// Returns the local broken-down time now. When fraction is not null, it also receives the
// milliseconds within the current second as 0.000 to 0.999, taken from the same clock reading so
// the two agree.
std::tm localNow(double* fraction) {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  // localtime_r fills the caller's tm rather than a shared static buffer.
  localtime_r(&t, &tm);
  if (fraction) {
    auto since = now.time_since_epoch();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count() % 1000;
    *fraction = static_cast<double>(ms) / 1000.0;
  }
  return tm;
}

Value timeFn(Runtime&, Args&) {
  std::tm tm = localNow(nullptr);
  char buf[16];
  // Two digits for each field give 8 characters plus the terminator, well inside the 16-byte
  // buffer.
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return Value::text(buf);
}

Value seconds(Runtime&, Args&) {
  double fraction = 0;
  std::tm tm = localNow(&fraction);
  // Seconds since local midnight: 13:05:30 plus 0.25 gives 13*3600 + 5*60 + 30 + 0.25 = 47130.25.
  double s = tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec + fraction;
  // Width 8 with 2 decimals holds values as large as 86399.99.
  return Value::number(s, 8, 2);
}

}  // namespace

// DATE, TIME and SECONDS are registered but left out of the pure list below; their results change
// with the clock.
void registerDateFunctions(Runtime& rt) {
  auto& f = rt.functions();
  f.add("DATE", today);
  f.add("DAY", day);
  f.add("MONTH", month);
  f.add("YEAR", year);
  f.add("DOW", dow);
  f.add("CDOW", cdow);
  f.add("CMONTH", cmonth);
  f.add("DTOS", dtos);
  f.add("STOD", stod);
  f.add("DTOC", dtoc);
  f.add("CTOD", ctod);
  f.add("TIME", timeFn);
  f.add("SECONDS", seconds);
  // Side-effect free: allowed in index keys and conditions.
  rt.functions().markPure({"DAY", "MONTH", "YEAR", "DOW", "CDOW", "CMONTH", "DTOS", "STOD", "DTOC", "CTOD"});
}

}  // namespace kob::stdlib
