// The disposal form saves only an asset that exists: a code of no asset
// opens the form without its save key, so that no record without a code
// can be written.
#include <gtest/gtest.h>

#include "assets_fixture.h"
#include "platform/console/keys.h"

namespace kob::assets::test {
namespace {

class Disposal : public AssetsTest, public ::testing::WithParamInterface<bool> {
 protected:
  Disposal() { rt.service<forms::FormCatalog>().add(kob::testing::resourceForm("gesdis")); }
};

TEST_P(Disposal, SaveKeyOnlyForAnExistingAsset) {
  const bool exists = GetParam();
  ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe\xA7pdc\xA7" "ana\xA7" "csp")}));
  std::optional<forms::FormSpec> form = rt.service<forms::FormCatalog>().find(rt, "gesdis");
  ASSERT_TRUE(form.has_value());
  PrivateScope scope(rt);
  scope.declare("COD", txt("000009"));
  scope.declare("ADEF", yes(false));
  scope.declare("ESISTE", yes(exists));
  backend->keys({key::kEsc, key::kEsc, key::kEsc});
  forms::dataEntry(rt, *form);
  areas().closeAll();
  EXPECT_EQ(sawText("F10"), exists);
}

INSTANTIATE_TEST_SUITE_P(Asset, Disposal, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "existing" : "new"; });

}  // namespace
}  // namespace kob::assets::test
