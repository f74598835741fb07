// Journal documents with article rows: the check of the balance and the
// save into `mag` with their row letters, and the stock they move.
#include <gtest/gtest.h>

#include "warehouse_fixture.h"

namespace kob::warehouse::test {
namespace {

// Every test starts with the warehouse areas open. Documents are dated 2 April (day takes month,
// then day).
class ArticleRowsTest : public WarehouseTest {
 protected:
  void SetUp() override { openWarehouse(); }
  const Date kDay = day(4, 2);

  // Builds one edited row. Quantity and description default to zero and empty, so an account row
  // needs only kind, code, side and amount.
  static MagEditRow line(const std::string& kind, const std::string& code, const std::string& side, double amount,
                         double quantity = 0, const std::string& descr = "") {
    MagEditRow r;
    r.kind = kind;
    r.code = code;
    r.side = side;
    r.amount = amount;
    r.quantity = quantity;
    r.descr = descr;
    return r;
  }
};

TEST_F(ArticleRowsTest, BalancedDocumentIsStoredWithItsLetters) {
  editDocument("RI", "000001", kDay);
  fillGoods({line("M", "ART1", "D", 100, 10), line("D", "", "", 0, 0, "NOTA"), line("G", "160201", "A", 100)});
  ASSERT_TRUE(ok("TABCTRLPNM"));
  ASSERT_TRUE(ok("MEMMOVPNM"));
  // The description row has an empty code, hence the double space. Only the article row moves
  // stock, so ART1's stock becomes its 10 pieces.
  EXPECT_EQ(magRows("RI", "000001", kDay),
            (std::vector<std::string>{"A M ART1 10.00 100.00 0.00", "D D  0.00 0.00 0.00", "R G 160201 0.00 0.00 100.00"}));
  EXPECT_DOUBLE_EQ(number("CALCGIACENZA", {txt("ART1")}), 10);
  // Loaded again and saved: the same records.
  const std::vector<uint32_t> records = magRecords("RI", "000001", kDay);
  editDocument("RI", "000001", kDay);
  ASSERT_TRUE(ok("PREPDOCPNM", {yes(true)}));
  EXPECT_EQ(area("tmag").table().recCount(), 3u);
  ASSERT_TRUE(ok("PREPDOCPNM", {yes(false), num(-9)}));
  EXPECT_EQ(magRecords("RI", "000001", kDay), records);
  expectSoundBooks();
}

TEST_F(ArticleRowsTest, OneCentOffIsRefused) {
  editDocument("RI", "000002", kDay);
  fillGoods({line("M", "ART1", "D", 100, 10), line("G", "160201", "A", 99.99)});
  backend->key(key::kEnter);
  EXPECT_FALSE(ok("TABCTRLPNM"));
  EXPECT_TRUE(sawText("Errore nel documento :0,01"));
  EXPECT_TRUE(magRows("RI", "000002", kDay).empty());
}

}  // namespace
}  // namespace kob::warehouse::test
