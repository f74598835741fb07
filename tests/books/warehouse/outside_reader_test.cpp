// The warehouse tables as written, read back by an independent DBF reader
// (python3-dbfread): a delivery note with its transport data and a lot;
// the quantity of head and VAT rows is left blank, which it reads as None.
#include <gtest/gtest.h>

#include "books/warehouse/lots.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"
#include "warehouse_fixture.h"

namespace kob::warehouse::test {
namespace {

constexpr const char* kScript = R"(
import sys, dbfread
folder = sys.argv[1]
for name, fields in (('mag001', ('CAUS', 'NDOC', 'RIGA', 'CODICE', 'QUANT', 'CODLOT', 'AVERE')),
                     ('trs001', ('CAUS', 'NDOC', 'NCOLLI', 'CTRAS')),
                     ('lot001', ('CODART', 'CODLOT', 'QUANT'))):
    for r in dbfread.DBF(folder + '/' + name + '.dbf', encoding='cp1252'):
        print(name[:3] + ' ' + '|'.join(str(r[f]).strip() for f in fields))
)";

class OutsideReaderTest : public WarehouseTest {
 protected:
  void SetUp() override { openWarehouse(); }
};

TEST_F(OutsideReaderTest, DbfreadReadsTheRowsAsWritten) {
  const std::string python = kob::testing::findPythonWith("dbfread");
  if (python.empty() && !kob::testing::inCi()) GTEST_SKIP() << "python3 with dbfread is not on PATH";
  ASSERT_FALSE(python.empty());
  addLot("ART1", "L1", day(12, 31));
  editDocument("S ", "000001", day(3, 2));
  Variables& v = rt.service<Variables>();
  v.setPublic("LDATITRASP", yes(true));
  v.setPublic("MCOLLI", num(3));
  v.setPublic("MCAUSALE", txt("VENDITA"));
  fillGoods({article("ART1", 4, 40, " 22", 8.8, "L1")});
  select("tmag");
  ASSERT_TRUE(ok("PREPDOCM", {yes(true)}));
  call("PREPDOCM", {yes(false), num(-9)});
  ASSERT_TRUE(Lots::rebuild(rt, "").ok());
  expectSoundBooks();
  areas().closeAll();
  int code = -1;
  const std::string out = kob::testing::runProgram({python, "-c", kScript, dir}, code);
  ASSERT_EQ(code, 0) << out;
  EXPECT_EQ(out,
            "mag S|000001|A|000001|None||0.0\n"
            "mag S|000001|J|ART1|4.0|L1|40.0\n"
            "mag S|000001|R|360101|None||8.8\n"
            "trs S|000001|3|VENDITA\n"
            "lot ART1|L1|-4.0\n");
}

}  // namespace
}  // namespace kob::warehouse::test
