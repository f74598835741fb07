// "Copia da altro cespite" on the description of a new asset: the form
// takes every value of the asset chosen from the list, and the table stays
// on the record being entered.
#include <gtest/gtest.h>

#include "assets_fixture.h"
#include "platform/console/keys.h"

namespace kob::assets::test {
namespace {

class CopyAsset : public AssetsTest {
 protected:
  CopyAsset() { rt.service<forms::FormCatalog>().add(kob::testing::resourceForm("vidcsp")); }
};

TEST_F(CopyAsset, NewAssetTakesTheChosenAssetsValues) {
  addAsset({.code = "000001", .cost = 12345.67, .entry = Date::fromYmd(2024, 5, 2)});
  ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7pdc\xA7" "ana\xA7sfa\xA7" "csp")}));
  dbf::WorkArea& csp = area("csp");
  csp.setOrder(1);
  csp.goBottom();
  csp.skip(1);  // the new record
  const uint32_t entering = csp.recno();
  std::optional<forms::FormSpec> form = rt.service<forms::FormCatalog>().find(rt, "vidcsp");
  ASSERT_TRUE(form.has_value());
  PrivateScope scope(rt);
  scope.declare("COD", txt("000009"));
  scope.declare("ADEF", yes(false));
  scope.declare("ESISTE", yes(false));
  backend->keys({key::kF6, key::kEnter, key::kEsc, key::kEsc, key::kEsc});
  forms::dataEntry(rt, *form);
  EXPECT_TRUE(sawText("Copia da altro cespite"));
  EXPECT_TRUE(sawText("12.345,67"));      // its cost, shown in no list
  EXPECT_EQ(csp.recno(), entering);
  EXPECT_TRUE(csp.eof());
  areas().closeAll();
}

}  // namespace
}  // namespace kob::assets::test
