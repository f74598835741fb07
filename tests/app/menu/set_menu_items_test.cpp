// SETMENUITEMS: "Stampe" > "Registro IVA" > "Per cassa" follows the company's
// cash-basis VAT setting ("A102", "S" at position 4 of FILLER in `tabe`),
// read from the company's own code table.
#include <filesystem>
#include <fstream>

#include "platform/console/keys.h"
#include "platform/lang/compiler.h"
#include "tests/app/menu/menu_fixture.h"

namespace kob::menu::testing {
namespace {

// Logs the aliases still open when the tables are closed.
Value fakeCloseAll(Runtime& rt, Args&) {
  auto& areas = rt.service<dbf::WorkAreas>();
  std::string open;
  for (const char* alias : {"semnet", "tabe"})
    if (areas.find(alias)) open += std::string(" ") + alias;
  areas.closeAll();
  return logged(rt, "DBCLOSEALL" + open);
}

class SetMenuItemsTest : public MenuTest {
 protected:
  void SetUp() override {
    rt.functions().add("DBCLOSEALL", fakeCloseAll);
    rt.functions().add("PRG32_SOSP", fakePrg11);
  }

  // Builds the tree, runs SETMENUITEMS by name, and tells whether "Per cassa"
  // is enabled.
  bool cashItemEnabled() {
    widgets::Menu& bar = build();
    evaluate(rt, "SETMENUITEMS()");
    widgets::MenuItem* item = findItem(bar, {"Stampe", "Registro IVA", "Per cassa"});
    EXPECT_NE(item, nullptr);
    return item && !item->disabled;
  }
  // Whether the code table is open now.
  bool tableOpen() { return rt.service<dbf::WorkAreas>().find("tabe") != nullptr; }
};

TEST_F(SetMenuItemsTest, FollowsTheCashBasisSetting) {
  struct Case {
    const char* filler;
    bool enabled;
  };
  const Case cases[] = {{"   S", true},  {"NNNS  ", true}, {"   N", false},
                        {"S   ", false}, {"   s", false},  {"", false}};
  for (const Case& c : cases) {
    company.setCode("A102", c.filler);
    EXPECT_EQ(cashItemEnabled(), c.enabled) << "FILLER \"" << c.filler << "\"";
    EXPECT_EQ(calls().back(), "DBCLOSEALL semnet tabe") << "the code table opened, and closed afterwards";
    EXPECT_FALSE(tableOpen());
    calls().clear();
  }
}

TEST_F(SetMenuItemsTest, NoSettingRecordDisables) {
  company.setCode("A101", "   S");
  EXPECT_FALSE(cashItemEnabled());
}

TEST_F(SetMenuItemsTest, NothingChangesWhenTheTableDoesNotOpen) {
  company.setCode("A102", "   N");
  company.logInSupervisor();  // the right without the table
  std::ofstream(company.file("tab001.dbf"), std::ios::binary | std::ios::trunc) << "non una tabella";
  script.key(key::kEnter);  // the damaged table reported
  EXPECT_TRUE(cashItemEnabled()) << "left as built";
  EXPECT_TRUE(company.waited()) << "the open was tried";
  EXPECT_TRUE(calls().empty()) << "nothing after the failed open";
}

TEST_F(SetMenuItemsTest, NothingHappensWithoutRightSixteen) {
  company.setCode("A102", "   S");
  company.logIn({});
  build();
  evaluate(rt, "SETMENUITEMS()");
  EXPECT_TRUE(calls().empty());
}

TEST_F(SetMenuItemsTest, MissingEntryFunctionStaysDisabled) {
  Runtime other;
  MenuCompany otherCompany(other);
  registerMenuFunctions(other);
  otherCompany.logIn({16});
  otherCompany.setCode("A102", "   S");
  widgets::Menu& bar = *other.service<MainMenu>().create();
  other.service<MainMenu>().setItems();
  EXPECT_TRUE(findItem(bar, {"Stampe", "Registro IVA", "Per cassa"})->disabled) << "PRG32_SOSP not registered";
}

}  // namespace
}  // namespace kob::menu::testing
