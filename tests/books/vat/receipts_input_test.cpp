// The daily amounts typed for a month: one document per day written, a day
// brought to 0 removed, a changed day rewritten, the month read back; a
// frozen month refused. The checker of the books after each save.
#include <gtest/gtest.h>

#include "books/vat/receipts_input.h"
#include "tests/books/vat/receipts_fixture.h"

namespace kob::vat::test {
namespace {

class ReceiptsInputTest : public ReceiptsTest {
 protected:
  void SetUp() override {
    setCode("CCO ", "CORRISPETTIVI NEGOZIO", "P   S    A");
    ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7mov")}));
  }
  common::Outcome save(std::vector<DayAmount> days) {
    return ReceiptsInput::save(rt, {"CO", kCash, kReceiptsCustomer, ""}, days);
  }
};

TEST_F(ReceiptsInputTest, EachDayIsOneDocumentAndZeroRemovesIt) {
  ASSERT_TRUE(save({{day(3, 1), Cents::whole(10000)}, {day(3, 2), Cents::whole(5000)}, {day(3, 3), Cents()}}).ok());
  EXPECT_EQ(rows("CO", "000060", day(3, 1)),
            (std::vector<std::string>{"P A G 160201        100.00 0.00 [     ] 0.00",
                                      "P R C 000015        0.00 100.00 [     ] 0.00"}));
  ASSERT_TRUE(save({{day(3, 1), Cents()}, {day(3, 2), Cents::whole(7000)}}).ok());
  EXPECT_TRUE(rows("CO", "000060", day(3, 1)).empty());
  EXPECT_EQ(rows("CO", "000061", day(3, 2)).size(), 2u);
  const std::vector<DayAmount> month = ReceiptsInput::month(rt, "CO", kYear, 3);
  ASSERT_EQ(month.size(), 31u);
  EXPECT_EQ(month[1].amount, Cents::whole(7000));
  EXPECT_EQ(month[0].amount, Cents());
  areas().closeAll();
  expectSoundBooks();
}

TEST_F(ReceiptsInputTest, ReceiptsTypesAreOfClassPWithOneNumberPerDay) {
  EXPECT_TRUE(ReceiptsInput::receiptsType(rt, "CO"));
  EXPECT_FALSE(ReceiptsInput::receiptsType(rt, "PX"));
  EXPECT_FALSE(ReceiptsInput::receiptsType(rt, "P"));
  EXPECT_TRUE(ReceiptsInput::anyReceiptsType(rt));
}

TEST_F(ReceiptsInputTest, AFrozenMonthIsRefused) {
  setCode("G000", "NNSNNNNNNNNN", "");
  ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7mov")}));
  EXPECT_FALSE(save({{day(3, 1), Cents::whole(10000)}}).ok());
  EXPECT_TRUE(rows("CO", "000060", day(3, 1)).empty());
}

}  // namespace
}  // namespace kob::vat::test
