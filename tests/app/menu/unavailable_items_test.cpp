// Items whose entry function is not registered yet stay in the tree disabled;
// the list of them is computed against the function registry, and shrinks
// as functions are registered.
#include <algorithm>
#include <iostream>

#include "tests/app/menu/menu_fixture.h"

namespace kob::menu::testing {
namespace {

class UnavailableItemsTest : public MenuTest {
 protected:
  // Every disabled item of the tree (walked from the bar, not from the links).
  void disabledItems(widgets::Menu& m, std::vector<std::pair<widgets::Menu*, int>>& out) {
    for (int i = 0; i < m.size(); ++i) {
      if (m.item(i).disabled) out.push_back({&m, i});
      if (m.item(i).submenu) disabledItems(*m.item(i).submenu, out);
    }
  }
  // Checks that the disabled items are exactly the linked items whose function
  // is missing; returns their count.
  size_t checkTree() {
    widgets::Menu& bar = build();
    const MainMenu& menu = rt.service<MainMenu>();
    std::vector<std::pair<widgets::Menu*, int>> disabled;
    disabledItems(bar, disabled);
    for (const auto& [m, i] : disabled) {
      auto link = std::find_if(menu.links().begin(), menu.links().end(),
                               [&](const EntryLink& l) { return l.menu.get() == m && l.index == i; });
      EXPECT_NE(link, menu.links().end()) << m->item(i).caption() << " is disabled but runs no entry function";
      if (link != menu.links().end()) {
        EXPECT_FALSE(rt.functions().contains(link->function)) << link->path;
      }
    }
    for (const EntryLink& l : menu.links()) EXPECT_EQ(l.item().disabled, !rt.functions().contains(l.function));
    EXPECT_EQ(menu.unavailable().size(), disabled.size());
    return disabled.size();
  }
};

TEST_F(UnavailableItemsTest, DisabledExactlyWhenTheFunctionIsMissing) {
  setCompany("001", true);
  const size_t before = checkTree();
  std::cout << "Items without their entry function yet (" << before << "):\n";
  for (const EntryLink& l : rt.service<MainMenu>().unavailable())
    std::cout << "  " << l.path << "  " << l.function << "\n";
  EXPECT_GT(before, 0u);

  // "GESTANA" runs three items with the warehouse (Clienti, Fornitori, Vettori).
  rt.functions().add("GESTANA", fakeGestana);
  EXPECT_EQ(checkTree(), before - 3);
  rt.functions().add("PRG11", fakePrg11);
  EXPECT_EQ(checkTree(), before - 4);
}

TEST_F(UnavailableItemsTest, EveryEntryFunctionRegisteredLeavesNoneDisabled) {
  setCompany("001", true);
  build();
  for (const EntryLink& l : rt.service<MainMenu>().links()) rt.functions().add(l.function, fakePrg11);
  EXPECT_EQ(checkTree(), 0u);
}

TEST_F(UnavailableItemsTest, InformativeAndPlaceholderItemsAreNeverDisabled) {
  widgets::Menu& bar = build();
  for (const std::vector<std::string>& p :
       {std::vector<std::string>{"? ", "Note di versione"},
        {"Stampe", "Clienti", "Etichette"},
        {"Situazione", "Bilancio d'esercizio", "Documenti di bilancio", "Verbale approvazione"},
        {"Esci"}}) {
    widgets::MenuItem* item = findItem(bar, p);
    ASSERT_NE(item, nullptr) << p.back();
    EXPECT_FALSE(item->disabled) << p.back();
  }
}

}  // namespace
}  // namespace kob::menu::testing
