// The form "regiva" of resources/forms run headless, as the program runs
// it (a full field is left with Enter): the dates typed into the first two
// fields; with lIncludi the settlement fields follow, without it the
// register number comes next.
#include <gtest/gtest.h>

#include "platform/console/keys.h"
#include "tests/books/vat/register_fixture.h"
#include "tests/support/resource_form.h"
#include "vorlan/forms/engine/form_engine_catalog.h"

namespace kob::vat::test {
namespace {

using namespace kob::key;

std::vector<int> typedFields(const std::vector<std::string>& fields) {
  std::vector<int> out;
  for (const std::string& f : fields) {
    for (char c : f) out.push_back(static_cast<unsigned char>(c));
    out.push_back(kEnter);
  }
  out.push_back(kF10);
  return out;
}

TEST_F(MonthTest, RegivaFormTakesThePeriodFirst) {
  rt.service<forms::FormCatalog>().add(kob::testing::resourceForm("regiva"));
  struct Case {
    bool include;
    std::vector<std::string> typed;
    double carried, reg;
  };
  const Case cases[] = {
      {true, {"01052026", "31052026", "100"}, 100.0, 1},
      {false, {"01052026", "31052026", "2"}, 0.0, 2},
  };
  for (const Case& c : cases) {
    PrivateScope scope(rt);
    scope.declare("MDATINI", Value::date(day(1, 1)));
    scope.declare("MDATFIN", Value::date(day(12, 31)));
    for (const char* n : {"MNIVAP", "MNIVAAP", "MNCREDIMP"}) scope.declare(n, Value::number(0, 12, 2));
    scope.declare("MLLIQUI", txt("N"));
    scope.declare("MNUMREG", txt("1"));
    scope.declare("NUMERA", txt("N"));
    scope.declare("PAGIVA", Value::number(0, 4, 0));
    scope.declare("MLIVP", txt("N"));
    scope.declare("LINCLUDI", yes(c.include));
    for (int k : typedFields(c.typed)) backend->key(k);
    const Value done = call("DATAENTRY", {txt("regiva")});
    EXPECT_TRUE(done.isLogical() && done.asLogical()) << c.include;
    auto& v = rt.service<Variables>();
    EXPECT_EQ(v.find("MDATINI")->asDate().dtos(), "20260501") << c.include;
    EXPECT_EQ(v.find("MDATFIN")->asDate().dtos(), "20260531") << c.include;
    EXPECT_EQ(v.find("MNIVAP")->asNumber(), c.carried) << c.include;
    EXPECT_EQ(v.find("MNIVAAP")->asNumber(), 0.0) << c.include;
    EXPECT_EQ(std::atof(v.find("MNUMREG")->textCopy().c_str()), c.reg) << c.include;
    EXPECT_EQ(backend->scriptLeft(), 0u) << c.include;
  }
}

}  // namespace
}  // namespace kob::vat::test
