// The stock of articles and lots and the numbering of delivery notes, over
// rows of `mag` written as they stand.
#include <gtest/gtest.h>

#include "warehouse_fixture.h"

namespace kob::warehouse::test {
namespace {

// Fixture for stock and numbering: it opens the warehouse, appends document types to `tabe` with a
// chosen FILLER, and reads stock through CALCGIACENZA.
class StockTest : public WarehouseTest {
 protected:
  void SetUp() override { openWarehouse(); }
  // A document type of the code table with its FILLER.
  void addType(const std::string& type, const std::string& filler) {
    appendAsIs("tabe", {{"TIPO", txt("C")}, {"CODICE", txt(type)}, {"DESCR", txt("TIPO DI PROVA")}, {"FILLER", txt(filler)}});
  }
  double stock(const std::string& article) { return number("CALCGIACENZA", {txt(article)}); }
};

TEST_F(StockTest, ReceivedDeliveredAndInvoicedFromStock) {
  // ART1 has 10 in (CI), 4 delivered (S) and 3 invoiced (V), giving 3; ART2 only goes out, giving
  // -7; ART3 has no rows, giving 0.
  addMag({"CI", "000001", day(1, 10), 'I', "M", "ART1", 10, "", 100, 0});
  addMag({"S ", "000001", day(1, 11), 'J', "M", "ART1", 4, "", 0, 40});
  addMag({"V ", "000001", day(1, 12), 'J', "M", "ART1", 3, "", 0, 30});
  addMag({"S ", "000002", day(1, 12), 'J', "M", "ART2", 7, "", 0, 70});
  EXPECT_DOUBLE_EQ(stock("ART1"), 3);
  EXPECT_DOUBLE_EQ(stock("ART2"), -7);
  EXPECT_DOUBLE_EQ(stock("ART3"), 0);
}

TEST_F(StockTest, SalesInvoiceRowWithCreditCountsOut) {
  // A V invoice row of quantity 2 on its own lowers the stock to -2.
  addMag({"V ", "000001", day(2, 1), 'J', "M", "ART1", 2, "", 0, 50});
  EXPECT_DOUBLE_EQ(stock("ART1"), -2);
}

TEST_F(StockTest, SupplierOrderCountsOnlyForGeneralType) {
  addType("QX", "Q        AD");
  // The OF row counts, giving 5, but the QX row with this FILLER does not, so the stock is 5
  // rather than 14.
  addMag({"OF", "000001", day(2, 1), 'I', "M", "ART1", 5, "", 80, 0});
  addMag({"QX", "000001", day(2, 1), 'I', "M", "ART1", 9, "", 80, 0});
  EXPECT_DOUBLE_EQ(stock("ART1"), 5);
}

TEST_F(StockTest, DepositTypesNeverCount) {
  // Neither the CD row in nor the SD row out moves the stock.
  addMag({"CD", "000001", day(2, 1), 'I', "M", "ART1", 6, "", 60, 0});
  addMag({"SD", "000001", day(2, 2), 'J', "M", "ART1", 2, "", 0, 20});
  EXPECT_DOUBLE_EQ(stock("ART1"), 0);
}

TEST_F(StockTest, LotStockCountsOnlyItsRows) {
  // Lot L1 has 10 - 3 = 7 and L2 has 4; the article's stock counts both lots, giving 11.
  addMag({"CI", "000001", day(1, 10), 'I', "M", "ART1", 10, "L1", 100, 0});
  addMag({"CI", "000001", day(1, 10), 'I', "M", "ART1", 4, "L2", 40, 0});
  addMag({"S ", "000001", day(1, 11), 'J', "M", "ART1", 3, "L1", 0, 30});
  EXPECT_DOUBLE_EQ(number("CALCGIACENZALOTTO", {txt("ART1"), txt("L1")}), 7);
  EXPECT_DOUBLE_EQ(number("CALCGIACENZALOTTO", {txt("ART1"), txt("L2")}), 4);
  EXPECT_DOUBLE_EQ(stock("ART1"), 11);
}

TEST_F(StockTest, StockLeavesTheTableWhereItStood) {
  addMag({"CI", "000001", day(1, 10), 'I', "M", "ART1", 10, "", 100, 0});
  // addMag returns the record number it wrote, which is used to park the table on the second row.
  const uint32_t second = addMag({"CI", "000002", day(1, 10), 'I', "M", "ART2", 1, "", 10, 0});
  dbf::WorkArea& m = area("mag");
  m.setOrder(3);
  m.goTo(second);
  // CALCGIACENZA must restore the order and the record it moved away from.
  stock("ART1");
  EXPECT_EQ(m.order(), 3);
  EXPECT_EQ(m.recno(), second);
}

struct NumberCase {
  const char* name;
  int noteNumber;  // 0: none
  int noteYear;
  int ownNumber;   // 0: none
  const char* expected;
};

class MaxCodBTest : public StockTest, public ::testing::WithParamInterface<NumberCase> {};

// A V invoice row names note S noteNumber dated in noteYear, and an S head of ownNumber stands
// alone. The next number is one above the larger of the own head and a note of the fixture's year
// named by a row. So 41 against 12 gives 42, 2025's 90 is ignored and 5 gives 6, and nothing at
// all gives 1.
TEST_P(MaxCodBTest, NextNumberOfDeliveryNoteType) {
  const NumberCase& c = GetParam();
  auto six = [](int n) { return zeroPadded(n, 6); };
  if (c.noteNumber > 0)
    addMag({"V ", "000003", day(3, 1), 'J', "M", "ART1", 1, "", 0, 10, "S ", six(c.noteNumber),
            Date::fromYmd(c.noteYear, 12, 1)});
  if (c.ownNumber > 0) addMag({"S ", six(c.ownNumber), day(3, 2), 'A', "C", "000001", 0, "", 10, 0});
  // MAXCODB returns the number without zero padding, as the "42" of the cases shows.
  EXPECT_EQ(call("MAXCODB", {txt("S ")}).textCopy(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MaxCodBTest,
                         ::testing::Values(NumberCase{"NoteAboveOwn", 41, 2026, 12, "42"},
                                           NumberCase{"LastYearsNoteIgnored", 90, 2025, 5, "6"},
                                           NumberCase{"OwnAboveNote", 3, 2026, 8, "9"},
                                           NumberCase{"None", 0, 0, 0, "1"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kob::warehouse::test
