// SETMENUITEMS: "Stampe" > "Registro IVA" > "Per cassa" follows the company's
// cash-basis VAT setting ("A102", "S" at position 4 of FILLER in `tabe`).
// The code table is a small stand-in reached through the field hook.
#include <map>

#include "platform/lang/compiler.h"
#include "tests/app/menu/menu_fixture.h"

namespace kob::menu::testing {
namespace {

bool sameName(std::string_view a, std::string_view b) { return upperName(a) == upperName(b); }

// A code table `tabe` with records by key and the field FILLER.
class FakeCodeTable : public FieldAccess {
 public:
  std::map<std::string, std::string> fillers;  // key -> FILLER
  bool opens = true;
  std::string found;  // key of the current record, "" at end of file
  int area = 0;       // 1 while `tabe` is selected

  uint64_t epoch() const override { return static_cast<uint64_t>(area); }
  bool find(std::string_view alias, std::string_view field, FieldSlot& out) override {
    const bool inTable = alias.empty() ? area == 1 : sameName(alias, "tabe");
    if (!inTable || !sameName(field, "FILLER")) return false;
    out.area = this;
    out.field = 0;
    return true;
  }
  bool hasAlias(std::string_view alias) const override { return sameName(alias, "tabe"); }
  Value get(const FieldSlot&) override { return Value::text(found.empty() ? std::string(35, ' ') : fillers[found]); }
  void put(const FieldSlot&, const Value&) override {}
  int currentArea() const override { return area; }
  bool selectAlias(std::string_view alias) override {
    if (!hasAlias(alias)) return false;
    area = 1;
    return true;
  }
  void selectArea(int a) override { area = a; }
};

Value fakeNetAprFile(Runtime& rt, Args& a) {
  logged(rt, "NETAPRFILE " + a[0].textCopy());
  return Value::logical(rt.service<FakeCodeTable>().opens);
}
Value fakeDbSeek(Runtime& rt, Args& a) {
  auto& t = rt.service<FakeCodeTable>();
  t.found = t.fillers.count(a[0].textCopy()) ? a[0].textCopy() : "";
  return Value::logical(!t.found.empty());
}
Value fakeCloseAll(Runtime& rt, Args&) { return logged(rt, "DBCLOSEALL"); }

class SetMenuItemsTest : public MenuTest {
 protected:
  void SetUp() override {
    rt.setFieldAccess(&rt.service<FakeCodeTable>());
    rt.functions().add("NETAPRFILE", fakeNetAprFile);
    rt.functions().add("DBSEEK", fakeDbSeek);
    rt.functions().add("DBCLOSEALL", fakeCloseAll);
    rt.functions().add("PRG32_SOSP", fakePrg11);
    registerRights();
  }
  void TearDown() override { rt.setFieldAccess(nullptr); }

  // Builds the tree, runs SETMENUITEMS by name, and tells whether "Per cassa"
  // is enabled.
  bool cashItemEnabled() {
    widgets::Menu& bar = build();
    evaluate(rt, "SETMENUITEMS()");
    widgets::MenuItem* item = findItem(bar, {"Stampe", "Registro IVA", "Per cassa"});
    EXPECT_NE(item, nullptr);
    return item && !item->disabled;
  }
  FakeCodeTable& table() { return rt.service<FakeCodeTable>(); }
};

TEST_F(SetMenuItemsTest, FollowsTheCashBasisSetting) {
  struct Case {
    const char* filler;
    bool enabled;
  };
  const Case cases[] = {{"   S", true},  {"NNNS  ", true}, {"   N", false},
                        {"S   ", false}, {"   s", false},  {"", false}};
  for (const Case& c : cases) {
    table().fillers = {{"A102", c.filler}};
    EXPECT_EQ(cashItemEnabled(), c.enabled) << "FILLER \"" << c.filler << "\"";
    EXPECT_EQ(calls().back(), "DBCLOSEALL") << "tables closed afterwards";
    EXPECT_EQ(calls().front(), "NETAPRFILE semnet\xA7tabe");
    calls().clear();
  }
}

TEST_F(SetMenuItemsTest, NoSettingRecordDisables) {
  table().fillers = {{"A101", "   S"}};
  EXPECT_FALSE(cashItemEnabled());
}

TEST_F(SetMenuItemsTest, NothingChangesWhenTheTableDoesNotOpen) {
  table().fillers = {{"A102", "   N"}};
  table().opens = false;
  EXPECT_TRUE(cashItemEnabled()) << "left as built";
  EXPECT_EQ(calls(), (std::vector<std::string>{"NETAPRFILE semnet\xA7tabe"}));
}

TEST_F(SetMenuItemsTest, NothingHappensWithoutRightSixteen) {
  table().fillers = {{"A102", "   S"}};
  rt.service<CallLog>().rights = {};
  build();
  evaluate(rt, "SETMENUITEMS()");
  EXPECT_TRUE(calls().empty());
}

TEST_F(SetMenuItemsTest, MissingEntryFunctionStaysDisabled) {
  Runtime other;
  registerMenuFunctions(other);
  other.service<FakeCodeTable>().fillers = {{"A102", "   S"}};
  other.setFieldAccess(&other.service<FakeCodeTable>());
  other.functions().add("NETAPRFILE", fakeNetAprFile);
  other.functions().add("DBSEEK", fakeDbSeek);
  widgets::Menu& bar = *other.service<MainMenu>().create();
  other.service<MainMenu>().setItems();
  EXPECT_TRUE(findItem(bar, {"Stampe", "Registro IVA", "Per cassa"})->disabled) << "PRG32_SOSP not registered";
  other.setFieldAccess(nullptr);
}

}  // namespace
}  // namespace kob::menu::testing
