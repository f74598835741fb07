// The register of depreciable assets: an inventory number with a
// sub-item, whose group sums its items and whose items' blocks print inside
// the group's header (a band of the report printed from a layout
// expression), and an inventory of depreciable value 0 with a blank rate;
// printed to PDF, checked by qpdf and read back by pdftotext.
#include <gtest/gtest.h>

#include "assets_fixture.h"
#include "books/assets/asset_register.h"
#include "platform/console/keys.h"
#include "tests/support/outside_tools.h"
#include "tests/support/run_program.h"
#include "vorlan/resources/resource_file.h"

namespace kob::assets::test {
namespace {

class Register : public AssetsTest {
 protected:
  Register() {
    container = data::test::tablesContainer({"regcsp"});
    EXPECT_TRUE(rt.service<res::ResourceFile>().start(rt, container, "KOB", "", "1.0"));
    addAsset({.code = "000001", .entry = Date::fromYmd(2024, 1, 1), .inventory = "000100"});
    addAsset({.code = "000002", .cost = 5000, .entry = Date::fromYmd(2024, 1, 1), .inventory = "000100", .sub = "002"});
    addAsset({.code = "000003", .cost = 800, .depreciable = 0, .entry = Date::fromYmd(2025, 1, 1), .inventory = "000200"});
    addQuota("000001", 2024, 2000);
    addQuota("000002", 2024, 1000);
    addQuota("000003", 2025, 0);
    runAt(day(12, 31), "N");
  }
  std::string container;
};

TEST_F(Register, GroupSumsItsItems) {
  ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe\xA7sfa\xA7" "csp")}));
  const std::vector<RegisterLine> lines = registerLines(rt, kYear);
  areas().closeAll();
  ASSERT_EQ(lines.size(), 3u);  // 000100: 2024 and the run's 2026; 000200: 2025
  EXPECT_EQ(lines[0].inventory, "000100");
  EXPECT_EQ(lines[0].period, "2024");
  EXPECT_EQ(lines[0].depreciable, Cents::of(15000));
  EXPECT_EQ(lines[0].cost, Cents::of(15000));
  EXPECT_EQ(lines[0].quota, Cents::of(3000));  // 2,000.00 + 1,000.00 of its two items
  EXPECT_EQ(lines[1].quota, Cents::of(3000));  // the run: 20 % of 10,000.00 and of 5,000.00
  EXPECT_EQ(lines[1].fund, Cents::of(6000));
  EXPECT_EQ(lines[1].residual, Cents::of(9000));
  EXPECT_EQ(lines[0].rate, " 20,00");
  EXPECT_EQ(lines[2].inventory, "000200");
  EXPECT_EQ(trimmed(lines[2].rate), "");
}

TEST_F(Register, PrintedToPdfWithTheItemsInsideTheGroup) {
  KOB_REQUIRE_OUTSIDE(!kob::testing::findInPath("qpdf").empty() && !kob::testing::findInPath("pdftotext").empty(),
                      "qpdf e pdftotext mancanti");
  ASSERT_TRUE(ok("NETAPRFILE", {txt("tabe\xA7" "ana\xA7sfa\xA7" "csp")}));
  backend->pause(60000);
  backend->key(key::kEnter);  // the file made
  ASSERT_TRUE(printRegister(rt, txt("pdf"), dir + "/registro"));
  areas().closeAll();
  int status = 0;
  const std::string check =
      kob::testing::runProgram({kob::testing::findInPath("qpdf"), "--check", dir + "/registro.pdf"}, status);
  EXPECT_EQ(status, 0) << check;
  const std::string text =
      kob::testing::runProgram({kob::testing::findInPath("pdftotext"), "-layout", dir + "/registro.pdf", "-"}, status);
  const size_t group = text.find("N. inventario: 000100");
  const size_t first = text.find("Sub inventario: 001");
  const size_t second = text.find("Sub inventario: 002");
  const size_t heading = text.find("Periodo");
  ASSERT_NE(group, std::string::npos) << text;
  ASSERT_NE(first, std::string::npos) << text;
  ASSERT_NE(second, std::string::npos) << text;
  EXPECT_LT(group, first);
  EXPECT_LT(first, second);
  EXPECT_LT(second, heading);
  EXPECT_NE(text.find("15.000,00"), std::string::npos) << text;
  EXPECT_NE(text.find("N. inventario: 000200"), std::string::npos) << text;
}

// A company without assets: the register says there is nothing to print
// and waits for the user, rather than ending without a word.
TEST_F(AssetsTest, RegisterWithoutAssetsSaysSo) {
  rt.service<Variables>().setPublic("CODAN", txt(std::to_string(kYear)));
  backend->key(key::kEnter);
  call("KOB_STACSP");
  EXPECT_TRUE(sawText("Nessun cespite da stampare.")) << waits();
  EXPECT_EQ(areas().current(), nullptr);
}

}  // namespace
}  // namespace kob::assets::test
