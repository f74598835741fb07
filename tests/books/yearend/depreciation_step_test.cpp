// The adjusting entries' first step runs the depreciation of the fixed
// assets when it is registered: only "Ammortamento" ticked, the date taken,
// the depreciation's documents are written; without it the step says the
// function is not available yet.
#include <gtest/gtest.h>

#include "books/balance/balance_module.h"
#include "books/yearend/yearend_module.h"
#include "tests/books/assets/assets_fixture.h"
#include "vorlan/users/user_login.h"
#include "vorlan/users/user_state.h"

namespace kob::assets::test {
namespace {

class DepreciationStep : public AssetsTest {
 protected:
  DepreciationStep() {
    balance::registerBalance(rt);
    yearend::registerYearEnd(rt);
    rt.service<forms::FormCatalog>().add(kob::testing::resourceForm("datass"));
    rt.service<users::UserState>().setCode(rt, users::kSupervisorCode);
  }
  // The check list with only its first line ticked, the proposed date.
  void onlyDepreciation() {
    backend->keys({key::kF5, key::kEnter, key::kF10});
    backend->key(key::kF10);
  }
};

TEST_F(DepreciationStep, TheFirstStepRunsTheDepreciation) {
  addAsset({.code = "000001", .entry = day(7, 1)});
  onlyDepreciation();
  backend->text("S");
  EXPECT_TRUE(ok("KOB_ASSEST"));
  EXPECT_EQ(zaHeads("000001"), 1);
  EXPECT_EQ(quotas(kYear).size(), 1u);
  EXPECT_FALSE(sawText("non ancora disponibile"));
  expectSoundBooks();
}

class DepreciationMissing : public journal::test::JournalTest {
 protected:
  DepreciationMissing() {
    balance::registerBalance(rt);
    yearend::registerYearEnd(rt);
    rt.service<forms::FormCatalog>().add(kob::testing::resourceForm("datass"));
    rt.service<users::UserState>().setCode(rt, users::kSupervisorCode);
  }
};

TEST_F(DepreciationMissing, TheStepSaysItIsNotAvailable) {
  backend->keys({key::kF5, key::kEnter, key::kF10, key::kF10, key::kEnter});
  EXPECT_TRUE(ok("KOB_ASSEST"));
  EXPECT_TRUE(sawText("Ammortamento: funzione non ancora disponibile."));
}

}  // namespace
}  // namespace kob::assets::test
