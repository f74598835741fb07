// F8 "Recupera credito precedente" of the settlement form "regiva", typed
// as a person does: it reads the start date just typed (not the one the
// form opened with) and puts the credit of the period before it, as
// stored in its communication, into "IVA C/D preced." as a negative amount.
#include <gtest/gtest.h>

#include "platform/console/keys.h"
#include "tests/books/vat/ivp_fixture.h"
#include "tests/support/resource_form.h"
#include "vorlan/forms/engine/form_engine_catalog.h"

namespace kob::vat::test {
namespace {

using namespace kob::key;

TEST_F(IvpTest, F8RecoversTheCreditOfThePeriodBeforeTheTypedStart) {
  ASSERT_TRUE(generate({.month = 4, .sales = 400, .purchases = 1000}));  // April ends with a credit of 600
  rt.service<forms::FormCatalog>().add(kob::testing::resourceForm("regiva"));
  ASSERT_TRUE(ok("NETAPRFILE", {txt("semnet\xA7tabe")}));
  PrivateScope scope(rt);
  // The form opens on January, whose previous period has nothing stored.
  scope.declare("MDATINI", Value::date(day(1, 1)));
  scope.declare("MDATFIN", Value::date(day(1, 31)));
  for (const char* n : {"MNIVAP", "MNIVAAP", "MNCREDIMP"}) scope.declare(n, Value::number(0, 12, 2));
  scope.declare("MLLIQUI", txt("N"));
  scope.declare("MNUMREG", txt("1"));
  scope.declare("NUMERA", txt("N"));
  scope.declare("PAGIVA", Value::number(0, 4, 0));
  scope.declare("MLIVP", txt("N"));
  scope.declare("LINCLUDI", yes(true));
  rt.settings().confirm = true;  // as the program: a full field is left with Enter
  backend->text("01052026");
  backend->key(kF8);  // the start just typed: the credit of April
  backend->key(kEnter);
  backend->text("31052026");
  backend->key(kEnter);
  backend->key(kF10);
  const Value done = call("DATAENTRY", {txt("regiva")});
  EXPECT_TRUE(done.isLogical() && done.asLogical());
  auto& v = rt.service<Variables>();
  EXPECT_EQ(v.find("MDATINI")->asDate().dtos(), "20260501");
  EXPECT_EQ(v.find("MNIVAP")->asNumber(), -600.0);
  // The field showed it before F10.
  bool shown = false;
  for (const Screen& s : backend->snapshots)
    for (int r = 0; r < s.rows(); ++r) shown = shown || s.rowText(r).find("-600,00") != std::string::npos;
  EXPECT_TRUE(shown);
  EXPECT_EQ(backend->scriptLeft(), 0u);
  areas().closeAll();
}

}  // namespace
}  // namespace kob::vat::test
