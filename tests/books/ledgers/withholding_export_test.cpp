// The certificates' export of the withholding taxes, run from its menu entry
// and read back with openpyxl: one row per supplier and kind of income, two
// suppliers of one name apart, authors' rights apart from fees, the amount
// not taxable = gross + contribution - taxable, no rate without a taxable,
// and only the withholdings of purchases or of earlier years' invoices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "books/masterdata/masterdata_module.h"
#include "withholding_fixture.h"
#include "tests/support/outside_tools.h"
#include "tests/support/xlsx_sheet.h"

namespace kob::ledgers::test {
namespace {

class WithholdingExportTest : public WithholdingTest {
 protected:
  WithholdingExportTest() : WithholdingTest({"exprtn"}, {}) {}
};

TEST_F(WithholdingExportTest, OneRowPerSupplierAndKindOfIncome) {
  const std::string python = kob::testing::findPythonWith("openpyxl");
  KOB_REQUIRE_OUTSIDE(!python.empty(), "python3 con openpyxl mancante");
  masterdata::registerMasterData(rt);
  backend->text("s");  // Yes: prepare the certificates
  call("PRG3735");
  ASSERT_EQ(opened.size(), 1u);
  std::string error;
  const std::vector<kob::testing::XlsxRow> rows = kob::testing::readXlsx(python, opened.back(), error);
  ASSERT_TRUE(error.empty()) << error;
  std::vector<std::string> got;
  for (const kob::testing::XlsxRow& r : rows) {
    if (r.size() < 19 || r[0].type != 's') continue;
    auto cell = [&](size_t i) {
      return r[i].type == 'n' ? Cents::of(r[i].number).plain() : r[i].type == '-' ? std::string("-") : r[i].text;
    };
    // The figures add up: gross + contribution = not taxable + taxable.
    EXPECT_EQ(Cents::of(r[13].number), Cents::of(r[14].number) + Cents::of(r[15].number)) << r[0].text;
    got.push_back(cell(0) + "|" + cell(2) + "|" + cell(3) + "|" + cell(12) + "|" + cell(13) + "|" + cell(14) + "|" +
                  cell(15) + "|" + (r[17].type == 'n' ? std::to_string(static_cast<int>(r[17].number)) : "-") + "|" +
                  cell(18));
  }
  EXPECT_EQ(got, (std::vector<std::string>{
                     "BIANCHI STUDIO|09876543210|S|A|300.00|300.00|0.00|-|0.00",
                     "ROSSI MARIO|RSSMRA80A01L219X|P|B|1000.00|250.00|750.00|20|150.00",
                     "ROSSI MARIO|RSSMRA80A01L219X|P|A|1240.00|0.00|1240.00|20|248.00",
                     "ROSSI MARIO|01234567890|S|A|500.00|0.00|500.00|20|100.00",
                 }));
}

TEST_F(WithholdingExportTest, NoMeansNothingIsExported) {
  backend->key(key::kRight);
  backend->key(key::kEnter);  // No
  call("PRG3735");
  EXPECT_TRUE(opened.empty());
}

}  // namespace
}  // namespace kob::ledgers::test
