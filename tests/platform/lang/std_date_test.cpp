// Tests of the date functions: parts, Italian names, DToS/SToD, DToC/CToD under
// DATEFORMAT and EPOCH.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/error.h"
#include "platform/lang/stdlib.h"
#include "std_fixture.h"

namespace kob {
namespace {

class StdDate : public testing::StdLibTest {};

// Builds a date Value from year, month and day.
Value D(int y, int m, int d) { return Value::date(Date::fromYmd(y, m, d)); }

TEST_F(StdDate, Parts) {
  Value d = D(2024, 2, 29);
  EXPECT_EQ(call("DAY", {d}).asNumber(), 29);
  EXPECT_EQ(call("MONTH", {d}).asNumber(), 2);
  EXPECT_EQ(call("YEAR", {d}).asNumber(), 2024);
  // Thursday is 5 here, so DOW counts Sunday as 1.
  EXPECT_EQ(call("DOW", {d}).asNumber(), 5);  // a Thursday
  EXPECT_EQ(call("CDOW", {d}).textCopy(), "Gioved\xec");
  EXPECT_EQ(call("CMONTH", {d}).textCopy(), "Febbraio");
  EXPECT_EQ(call("CDOW", {D(2026, 12, 13)}).textCopy(), "Domenica");
  EXPECT_EQ(call("CMONTH", {D(2026, 12, 13)}).textCopy(), "Dicembre");
  // The empty Date gives 0 for its numeric parts and "" for its names.
  Value empty = Value::date(Date());
  EXPECT_EQ(call("DAY", {empty}).asNumber(), 0);
  EXPECT_EQ(call("YEAR", {empty}).asNumber(), 0);
  EXPECT_EQ(call("CMONTH", {empty}).textCopy(), "");
  EXPECT_EQ(call("CDOW", {empty}).textCopy(), "");
  // Str(Month(d), 2) and Str(Year(d) % 100, 2) as index keys write them.
  EXPECT_EQ(call("STR", {call("MONTH", {d}), Value::integer(2)}).textCopy(), " 2");
  // Without a width, STR pads the month to 3 columns.
  EXPECT_EQ(call("STR", {call("MONTH", {d})}).textCopy(), "  2");
}

TEST_F(StdDate, DtosAndStod) {
  EXPECT_EQ(call("DTOS", {D(2026, 1, 5)}).textCopy(), "20260105");
  // The empty date becomes 8 blanks, the same length as a full DTOS result.
  EXPECT_EQ(call("DTOS", {Value::date(Date())}).textCopy(), "        ");
  EXPECT_EQ(call("STOD", {Value::text("20240229")}).asDate(), Date::fromYmd(2024, 2, 29));
  // 29 February 2023 does not exist, so STOD gives the empty date.
  EXPECT_TRUE(call("STOD", {Value::text("20230229")}).asDate().empty());
  EXPECT_TRUE(call("STOD", {Value::text("")}).asDate().empty());
}

TEST_F(StdDate, DtocAndCtodUnderEpoch) {
  rt_.settings().dateFormat = "dd/mm/yyyy";
  EXPECT_EQ(call("DTOC", {D(2026, 12, 14)}).textCopy(), "14/12/2026");
  EXPECT_EQ(call("DTOC", {Value::date(Date())}).textCopy(), "  /  /    ");
  // A two-digit year takes the century that puts it within epoch to epoch + 99. With 1927, 26
  // gives 2026 and 27 gives 1927; with 1950, 49 gives 2049 and 50 gives 1950. A four-digit year is
  // taken as written, and 31/02 gives the empty date.
  struct Case {
    int epoch;
    const char* text;
    int year;  // 0: empty date
  } cases[] = {
      {1927, "01/02/26", 2026},   {1927, "01/02/27", 1927}, {1927, "01/02/99", 1999},
      {1900, "01/02/26", 1926},   {1950, "31/12/49", 2049}, {1950, "31/12/50", 1950},
      {1927, "01/02/2026", 2026}, {1927, "31/02/26", 0},    {1927, "", 0},
  };
  for (const auto& c : cases) {
    rt_.settings().epoch = c.epoch;
    Date d = call("CTOD", {Value::text(c.text)}).asDate();
    if (c.year == 0) {
      EXPECT_TRUE(d.empty()) << c.text;
    } else {
      EXPECT_EQ(d.year(), c.year) << c.text << " epoch " << c.epoch;
    }
  }
  // The fields are read and written in the order of the format, with the year on two digits.
  rt_.settings().dateFormat = "mm/dd/yy";
  rt_.settings().epoch = 1950;
  EXPECT_EQ(call("CTOD", {Value::text("12/31/49")}).asDate(), Date::fromYmd(2049, 12, 31));
  EXPECT_EQ(call("DTOC", {D(2049, 12, 31)}).textCopy(), "12/31/49");
}

TEST_F(StdDate, ClockFunctions) {
  std::string t = call("TIME", {}).textCopy();
  ASSERT_EQ(t.size(), 8u);
  EXPECT_EQ(t[2], ':');
  EXPECT_EQ(t[5], ':');
  double s = call("SECONDS", {}).asNumber();
  EXPECT_GE(s, 0);
  // SECONDS stays within 0 to 86399.
  EXPECT_LT(s, 86400);
  EXPECT_FALSE(call("DATE", {}).asDate().empty());
}

TEST_F(StdDate, WrongArguments) {
  std::vector<std::string> ops;
  // The handler records each operation and returns NIL, so every call runs. An integer is the
  // wrong type for each function, DTOC and CTOD included.
  Runtime::HandlerScope scope(rt_, [&](Runtime&, ErrorObject& e) -> std::optional<Value> {
    ops.push_back(e.operation);
    return Value();
  });
  for (const char* fn : {"DAY", "MONTH", "YEAR", "DOW", "CDOW", "CMONTH", "DTOS", "DTOC", "CTOD"})
    call(fn, {Value::integer(3)});
  EXPECT_EQ(ops, (std::vector<std::string>{"DAY", "MONTH", "YEAR", "DOW", "CDOW", "CMONTH", "DTOS", "DTOC", "CTOD"}));
}

}  // namespace
}  // namespace kob
