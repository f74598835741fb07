// The main loop on the headless screen, driven with keys and the mouse:
// actions, disabled items, Esc, rebuilding after id -2, "Esci" with the
// logout and the error level.
#include "app/menu/main_menu_loop.h"
#include "platform/console/keys.h"
#include "tests/app/menu/menu_fixture.h"
#include "vorlan/forms/colour_slots.h"

namespace kob::menu::testing {
namespace {

Value errorLevelThree(Runtime&, Args&) { return Value::number(3); }

class MainLoopTest : public MenuTest {
 protected:
  void SetUp() override {
    rt.functions().add("LOGOUT", fakeLogout);
    rt.functions().add("PRG11", fakePrg11);
    rt.functions().add("PRG511", fakePrg511);
  }
  // The screen column of a top-bar caption as the bar draws it.
  int barColumn(const std::string& caption) {
    int col = 1;
    for (const std::string& c : barCaptions(build())) {
      if (c == caption) return col;
      col += static_cast<int>(c.size()) + 2;
    }
    ADD_FAILURE() << caption << " not on the bar";
    return 0;
  }
};

TEST_F(MainLoopTest, HotKeysRunAnItemThenEsciLogsOut) {
  type("mp");  // "Movimenti", "Prima Nota": the menu comes back afterwards
  type("e");   // "Esci"
  EXPECT_EQ(runMainMenuLoop(rt), 0);
  EXPECT_EQ(calls(), (std::vector<std::string>{"PRG11", "LOGOUT"}));
  EXPECT_EQ(row(0).substr(0, 23), " Movimenti  Situazione ");
}

TEST_F(MainLoopTest, EscOnTheBarDoesNotLeaveTheLoop) {
  script.keys({key::kEsc, key::kDown, key::kEsc, key::kEsc, key::kEsc});
  type("e");
  EXPECT_EQ(runMainMenuLoop(rt), 0);
  EXPECT_EQ(calls(), (std::vector<std::string>{"LOGOUT"}));
}

TEST_F(MainLoopTest, MouseChoosesItemsAndSkipsDisabledOnes) {
  const int movimenti = barColumn("Movimenti");
  const int esci = barColumn("Esci");
  script.mouse(key::kLeftDown, 0, movimenti);
  script.mouse(key::kLeftDown, 6, movimenti + 3);  // "Erario (F24)": PRG15 missing, disabled
  script.mouse(key::kLeftDown, 2, movimenti + 3);  // "Prima Nota"
  script.mouse(key::kLeftDown, 0, esci);
  EXPECT_EQ(runMainMenuLoop(rt), 0);
  EXPECT_EQ(calls(), (std::vector<std::string>{"PRG11", "LOGOUT"}));
}

TEST_F(MainLoopTest, DisabledItemIsShownInTheDisabledColour) {
  const int movimenti = barColumn("Movimenti");
  script.mouse(key::kLeftDown, 0, movimenti);
  EXPECT_THROW(runMainMenuLoop(rt), InputExhausted);
  const auto& slots = rt.service<forms::ColourSlots>();
  EXPECT_NE(row(6).find("Erario (F24)"), std::string::npos) << row(6);
  EXPECT_EQ(con.screen().attrAt(6, movimenti + 3), slots.slot(4)) << "PRG15 is not registered";
  EXPECT_EQ(con.screen().attrAt(2, movimenti + 3), slots.slot(3)) << "first item preselected";
}

TEST_F(MainLoopTest, CompanyChangeRebuildsTheTree) {
  rt.service<CallLog>().nextWarehouse = true;
  // Servizio (sixth on the bar) > Gestione azienda > Cambio azienda (id -2).
  script.keys({key::kRight, key::kRight, key::kRight, key::kRight, key::kRight, key::kDown, key::kEnter, key::kEnter});
  type("e");
  EXPECT_EQ(runMainMenuLoop(rt), 0);
  EXPECT_EQ(calls(), (std::vector<std::string>{"PRG511", "LOGOUT"}));
  widgets::Menu& bar = *rt.service<MainMenu>().bar();
  EXPECT_NE(findItem(bar, {"Documenti"}), nullptr) << "built again with the warehouse";
  EXPECT_NE(row(0).find("Documenti"), std::string::npos) << row(0);
}

TEST_F(MainLoopTest, ItemWithoutRebuildIdKeepsTheTree) {
  rt.service<CallLog>().nextWarehouse = true;
  rt.functions().add("PRG11", fakePrg511);  // changes MAGA without id -2
  type("mpe");
  runMainMenuLoop(rt);
  EXPECT_EQ(findItem(*rt.service<MainMenu>().bar(), {"Documenti"}), nullptr);
}

TEST_F(MainLoopTest, UserWithoutRightSixteenGetsTheReducedTree) {
  company.logIn({});
  script.key(key::kEnter);  // "Gestione fatture", first on the reduced bar
  type("e");
  runMainMenuLoop(rt);
  EXPECT_EQ(calls(), (std::vector<std::string>{"PRG11", "LOGOUT"}));
  EXPECT_EQ(row(0).substr(0, 18), " Gestione fatture ");
}

TEST_F(MainLoopTest, ErrorLevelAndColour) {
  rt.functions().add("ERRORLEVEL", errorLevelThree);
  type("e");
  EXPECT_EQ(runMainMenuLoop(rt, "W+/B"), 3);
  EXPECT_EQ(rt.service<forms::ColourSlots>().standard(), 0x1F);
  type("e");
  runMainMenuLoop(rt);
  EXPECT_EQ(rt.service<forms::ColourSlots>().standard(), rt.service<forms::ColourSlots>().slot(7));
}

TEST(MainLoopWithoutMenu, ReturnsAtOnce) {
  Runtime rt;
  rt.functions().add("LOGOUT", fakeLogout);
  EXPECT_EQ(runMainMenuLoop(rt), 0);
  EXPECT_TRUE(rt.service<CallLog>().calls.empty()) << "no menu, no logout";
}

}  // namespace
}  // namespace kob::menu::testing
