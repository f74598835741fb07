// The lists over a table on a real table file: ZOOMWHILE lists only the keys
// with the prefix, gives the chosen record, and puts back the caller's work
// area, order and filter whatever the outcome.
#include <gtest/gtest.h>

#include "data_fixture.h"
#include "platform/console/keys.h"
#include "vorlan/forms/picklist/picklist_functions.h"

namespace kob::data::test {
namespace {

class ZoomRealTableTest : public DataTest {
 protected:
  void SetUp() override {
    registerLanguageFunctions(rt);
    forms::registerPickListFunctions(rt);
    ASSERT_TRUE(areas().create(file("clienti.dbf"), {{"NOME", 'C', 10, 0}}));
    dbf::WorkArea* a = areas().use(file("clienti.dbf"), "CLI", true, false, 1);
    ASSERT_NE(a, nullptr);
    for (const char* name : {"ROSSI", "CARLI", "BIANCHI", "CORTI", "CASA", "DINI"}) {
      ASSERT_TRUE(a->append(true));
      a->put(0, Value::text(name));
    }
    dbf::IndexRequest byName;
    byName.tag = "NOME";
    byName.key = "nome";
    ASSERT_TRUE(a->createIndex(byName));
    ASSERT_TRUE(areas().create(file("altro.dbf"), {{"X", 'C', 1, 0}}));
    ASSERT_NE(areas().use(file("altro.dbf"), "ALTRO", true, false, 2), nullptr);
  }
  // ZOOMWHILE over CLI in name order from `start` with `prefix`.
  Value zoomWhile(const char* start, const char* prefix) {
    return call("ZOOMWHILE", {num(3), num(10), num(8), txt("CLI"), num(1), txt("NOME"), txt(start), txt(prefix)});
  }
  std::string chosen() { return std::string(areas().area(1)->get(0).asText()); }
};

TEST_F(ZoomRealTableTest, ChoosesWithinThePrefixAndPutsTheCallerStateBack) {
  dbf::WorkArea* cli = areas().area(1);
  ASSERT_TRUE(cli->setOrder(0));
  ASSERT_TRUE(cli->setFilter("!\"B\" $ nome"));
  areas().select(2);  // the caller works in another area
  struct Case {
    std::vector<int> keys;
    bool picked;
    const char* name;
  };
  const Case cases[] = {
      {{key::kEnter}, true, "CASA"},
      {{key::kUp, key::kEnter}, true, "CARLI"},
      {{key::kDown, key::kEnter}, true, "CORTI"},
      {{key::kDown, key::kDown, key::kDown, key::kEnter}, true, "CORTI"},  // DINI is past the prefix
      {{key::kEsc}, false, ""},
  };
  for (const Case& c : cases) {
    for (int k : c.keys) backend->key(k);
    EXPECT_EQ(zoomWhile("CAS", "C").asLogical(), c.picked) << c.name;
    if (c.picked) {
      EXPECT_EQ(chosen().substr(0, std::string(c.name).size()), c.name);
    }
    EXPECT_EQ(areas().currentNumber(), 2);
    EXPECT_EQ(cli->order(), 0);
    EXPECT_EQ(cli->filterText(), "!\"B\" $ nome");
  }
}

TEST_F(ZoomRealTableTest, ScriptRunningOutStillPutsTheStateBack) {
  dbf::WorkArea* cli = areas().area(1);
  ASSERT_TRUE(cli->setOrder(0));
  areas().select(2);
  EXPECT_THROW(zoomWhile("", "C"), InputExhausted);
  EXPECT_EQ(areas().currentNumber(), 2);
  EXPECT_EQ(cli->order(), 0);
  EXPECT_EQ(cli->filterText(), "");
}

}  // namespace
}  // namespace kob::data::test
