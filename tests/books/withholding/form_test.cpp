// The withholding form "vriten" typed through the headless console: the fee
// of a professional with its contribution gives the VAT, the withholding and
// the net of the table of cases, shown on the form; F3 drops the withholding.
#include <gtest/gtest.h>

#include "books/withholding/withholding_form.h"
#include "books/withholding/withholding_module.h"
#include "tests/books/journal/journal_fixture.h"
#include "platform/lang/variables.h"
#include "tests/support/resource_form.h"
#include "vorlan/forms/engine/form_engine_catalog.h"

namespace kob::withholding::test {
namespace {

class WithholdingFormTest : public journal::test::JournalTest {
 protected:
  WithholdingFormTest() {
    registerWithholding(rt);
    rt.service<forms::FormCatalog>().add(kob::testing::resourceForm("vriten"));
    EXPECT_TRUE(ok("NETAPRFILE", {txt("tabe")}));
    rt.service<Variables>().setPublic("MCLASDOC", txt("A"));
  }
  double number(const char* name) { return rt.service<Variables>().value(name).asNumber(); }
};

TEST_F(WithholdingFormTest, FeeWithContributionTypedGivesTheTableOfCases) {
  PrivateScope scope(rt);
  WithholdingValues v;
  v.vatRate = 22;
  v.rate = 20;
  WithholdingForm::declare(scope, v);
  backend->key(key::kEnter);                    // tax code 1040
  backend->text("1000");
  backend->key(key::kEnter);                    // fee
  backend->text("40");
  backend->keys({key::kEnter, key::kEnter, key::kEnter, key::kEnter});  // contributions, refunds
  backend->keys({key::kEnter, key::kEnter});    // VAT rate, VAT
  backend->keys({key::kEnter, key::kEnter, key::kEnter, key::kEnter});  // rate, percentage, withholding, others
  backend->key(key::kF10);
  ASSERT_TRUE(WithholdingForm::run(rt));
  EXPECT_DOUBLE_EQ(number("LORDO"), 1000.00);
  EXPECT_DOUBLE_EQ(number("INPS4"), 40.00);
  EXPECT_DOUBLE_EQ(number("MIVA"), 228.80);
  EXPECT_DOUBLE_EQ(number("RITACC"), 208.00);
  EXPECT_DOUBLE_EQ(number("RITNETTO"), 1060.80);
  EXPECT_TRUE(sawText("Prospetto ritenuta d'acconto"));
  EXPECT_TRUE(sawText("1.060,80"));
}

TEST_F(WithholdingFormTest, F3DropsTheWithholding) {
  PrivateScope scope(rt);
  WithholdingForm::declare(scope, WithholdingValues{});
  backend->key(key::kF3);
  EXPECT_FALSE(WithholdingForm::run(rt));
  EXPECT_EQ(rt.service<Variables>().text("DOCRIT"), "N");
}

}  // namespace
}  // namespace kob::withholding::test
