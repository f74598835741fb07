/*
 * Tests due-date calculation in two ways. dueDates is given termsOf a filler string and a start
 * date, and GetScadPag is called by name with a payment code and a date. GetScadPag takes its
 * terms from the "P" record of the tabe table. The dates are compared as dtos strings, and an
 * unknown code gives back the start date alone.
 */
#include <gtest/gtest.h>

#include "books/warehouse/due_dates.h"
#include "books/warehouse/warehouse_names.h"
#include "books/warehouse/warehouse_prints.h"
#include "tests/books/journal/journal_fixture.h"

namespace kob::warehouse {
namespace {

struct DueCase {
  const char* filler;
  int y, m, d;
  std::vector<std::string> expected;  // dtos
};

class DueDateRule : public ::testing::TestWithParam<DueCase> {};

TEST_P(DueDateRule, DatesFollowTheTerms) {
  const DueCase& c = GetParam();
  std::vector<std::string> got;
  for (Date d : dueDates(termsOf(c.filler), Date::fromYmd(c.y, c.m, c.d))) got.push_back(d.dtos());
  EXPECT_EQ(got, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Terms, DueDateRule,
    ::testing::Values(DueCase{"20303", 2024, 3, 10, {"20240430", "20240530", "20240629"}},
                      DueCase{"10302", 2024, 3, 10, {"20240409", "20240509"}},
                      DueCase{" 000 N", 2024, 3, 10, {"20240310"}},
                      DueCase{"", 2024, 2, 29, {"20240229"}},
                      DueCase{"20601", 2024, 2, 10, {"20240429"}}));

class DueDatesByName : public journal::test::JournalTest {
 protected:
  // Opens tabe and stores payment code 077. Its filler starts like the first direct case, so the
  // by-name result for the same date must match it.
  DueDatesByName() {
    registerWarehousePrints(rt);
    EXPECT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
    dbf::WorkArea& t = area("tabe");
    EXPECT_TRUE(t.append(false));
    t.put("TIPO", txt("P"));
    t.put("CODICE", txt("077"));
    t.put("DESCR", txt("RI.BA. 30/60/90 F.M."));
    t.put("FILLER", txt("20303S   MP12"));
    t.commit();
  }
  std::vector<std::string> due(const std::string& code, Date date) {
    std::vector<std::string> out;
    // A non-array result records a failure and returns an empty list.
    Value v = call(std::string(names::kGetScadPag).c_str(), {txt(code), Value::date(date)});
    EXPECT_TRUE(v.isArray());
    if (!v.isArray()) return out;
    for (const Value& d : v.asArray()->items) out.push_back(d.asDate().dtos());
    return out;
  }
};

TEST_F(DueDatesByName, EndOfMonthBaseThreeInstalments) {
  EXPECT_EQ(due("077", Date::fromYmd(2024, 3, 10)), (std::vector<std::string>{"20240430", "20240530", "20240629"}));
}

TEST_F(DueDatesByName, MissingCodeGivesTheDateItself) {
  EXPECT_EQ(due("999", Date::fromYmd(2024, 3, 10)), (std::vector<std::string>{"20240310"}));
}

// Code 7 is not stored in tabe, yet unlike 999 it yields 30 April rather than the start date.
TEST_F(DueDatesByName, PilotCodeThirtyDaysEndOfMonth) {
  EXPECT_EQ(due("7", Date::fromYmd(2024, 3, 10)), (std::vector<std::string>{"20240430"}));
}

}  // namespace
}  // namespace kob::warehouse
