// Birth data read from a fiscal code.
#include "books/masterdata/fiscal_code_data.h"

#include "books/masterdata/open_table.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/runtime.h"
#include "vorlan/data/table_visit.h"

namespace kob::masterdata {
namespace {

// A letter's index in this string is the digit it replaces, so 'L' gives 0 and 'M' gives 1.
constexpr std::string_view kHomonymyLetters = "LMNPQRSTUV";
constexpr std::string_view kMonthLetters = "ABCDEHLMPRST";
// These are the header's 1-based positions 7, 8, 10, 11, 13, 14 and 15: the year, the day and the
// three digits of the cadastral code.
constexpr size_t kNumericPositions[] = {6, 7, 9, 10, 12, 13, 14};  // 0-based

// Returns -1 when the text is too short or the two characters are not both digits; the caller
// treats any negative value as unreadable.
int twoDigits(std::string_view s, size_t pos) {
  if (s.size() < pos + 2 || !digitsOnly(s.substr(pos, 2))) return -1;
  return (s[pos] - '0') * 10 + (s[pos + 1] - '0');
}

}  // namespace

// Only the listed positions are mapped, and a shorter code stops at its end. Codes already in
// digits come back unchanged, so mapping twice is harmless.
std::string fiscalCodeDigits(std::string_view code) {
  std::string out(code);
  for (size_t pos : kNumericPositions) {
    if (pos >= out.size()) break;
    const size_t digit = kHomonymyLetters.find(out[pos]);
    if (digit != std::string_view::npos) out[pos] = static_cast<char>('0' + digit);
  }
  return out;
}

FiscalCodeData decodeFiscalCode(std::string_view code, int thisYear) {
  const std::string c = fiscalCodeDigits(upperAscii(trimmed(code)));
  FiscalCodeData d;
  int day = twoDigits(c, 9);
  // Sex is "F" only for a day above 40, so an unreadable day (-1) yields "M".
  d.sex = day > 40 ? "F" : "M";
  if (day > 40) day -= 40;
  const int yy = twoDigits(c, 6);
  const size_t month = c.size() > 8 ? kMonthLetters.find(c[8]) : std::string_view::npos;
  if (yy < 0 || day < 1 || month == std::string_view::npos) return d;
  // The century comes from comparing with this year's last two digits. With thisYear 2024, yy 85
  // gives 1985, while yy 10 and yy 24 give 2010 and 2024.
  const int year = (yy > thisYear % 100 ? 1900 : 2000) + yy;
  const int m = static_cast<int>(month) + 1;
  // A day past the month's length leaves the birth date empty. Letter 'D' is month 4, so day 31
  // gives no date.
  if (day <= Date::daysInMonth(year, m)) d.birth = Date::fromYmd(year, m, day);
  return d;
}

// Scans the whole table in order 0 and returns the first row whose CATASTO equals the code and
// whose PROVINCIA is not "IT".
BirthPlace birthPlace(Runtime& rt, std::string_view cadastral) {
  const BirthPlace none{kBirthPlaceNotFound, "**", "*****"};
  dbf::WorkArea* com = openTable(rt, "com");
  if (!com || trimmed(cadastral).size() != 4) return none;
  data::TableVisit kept(*com);
  com->setOrder(0);
  for (com->goTop(); !com->eof(); com->skip(1)) {
    // The comparison uses `cadastral` as passed, not trimmed. Only the length test above trims it.
    if (com->text("CATASTO") != cadastral || com->text("PROVINCIA") == "IT") continue;
    return {trimmed(com->text("COMUNE")), com->text("PROVINCIA"), com->text("CAP")};
  }
  return none;
}

Value getDatiFromCf(Runtime& rt, std::string_view code) {
  const std::string c = fiscalCodeDigits(upperAscii(trimmed(code)));
  const FiscalCodeData d = decodeFiscalCode(c, Date::today().year());
  // The cadastral code is the 0-based slice 11 to 14. A code shorter than 15 characters passes an
  // empty view, which yields the not-found triple.
  const BirthPlace p = birthPlace(rt, c.size() >= 15 ? std::string_view(c).substr(11, 4) : std::string_view());
  std::vector<Value> place{Value::text(p.town), Value::text(p.province), Value::text(p.postcode)};
  // The result keeps the GETDATIFROMCF layout: sex, date, then a nested array of town, province
  // and postcode.
  return Value::array({Value::text(d.sex), Value::date(d.birth), Value::array(std::move(place))});
}

}  // namespace kob::masterdata
