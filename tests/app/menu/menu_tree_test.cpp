// The main menu tree: its size for each kind of company and user, the
// warehouse conditions, the launcher's disabled items and the hot keys.
#include "app/menu/menu_entries.h"
#include "tests/app/menu/menu_fixture.h"

namespace kob::menu::testing {
namespace {

using Path = std::vector<std::string>;

// One expected tree size for each company code, warehouse flag and rights.
struct SizeCase {
  const char* company;
  bool warehouse;
  bool fullRights;
  int actions, separators, submenus;
};

class MenuTreeTest : public MenuTest {};

TEST_F(MenuTreeTest, SizeOfTheTree) {
  // In these rows the warehouse adds 39 actions and 15 sub-menus (206 against 167, 71 against 56),
  // and company 777 adds 3 actions and 1 sub-menu. The reduced tree is the same with or without
  // the warehouse.
  const SizeCase cases[] = {
      {"001", true, true, 206, 3, 71},   // full rights, warehouse active
      {"001", false, true, 167, 3, 56},  // full rights, no warehouse
      {"777", false, true, 170, 3, 57},  // no warehouse, but "Gestione Ri.Ba."
      {"001", true, false, 16, 0, 5},    // reduced tree
      {"001", false, false, 16, 0, 5},
  };
  for (const SizeCase& c : cases) {
    setCompany(c.company, c.warehouse);
    // An empty set logs in a user with no rights at all, which gives the reduced tree.
    company.logIn(c.fullRights ? std::set<int>{16} : std::set<int>{});
    // The tree is built again for each row, so each row counts only its own tree.
    TreeCount n = countTree(build());
    // Failures are labelled, for example "001 MAGA full".
    SCOPED_TRACE(std::string(c.company) + (c.warehouse ? " MAGA" : "") + (c.fullRights ? " full" : " reduced"));
    EXPECT_EQ(n.actions, c.actions);
    EXPECT_EQ(n.separators, c.separators);
    EXPECT_EQ(n.submenus, c.submenus);
  }
}

// The description as a whole, every branch of both trees counted once (the
// common tail with the full tree): 221 action items, 3 separators and 75
// sub-menus. No single user sees them all: "Totale vendite" and "Totale
// acquisti" are sub-menus with the warehouse and items without it.
TEST_F(MenuTreeTest, TheDescriptionHoldsEveryBranch) {
  TreeCount n;
  // The entry lists are flat: Open starts a sub-menu and Close ends one, so Close entries are not
  // counted.
  auto add = [&n](std::span<const MenuEntry> entries) {
    for (const MenuEntry& e : entries) {
      // Each list stops at the "? " menu. That tail is shared by both trees and is counted once
      // below, from the built tree.
      if (e.kind == MenuEntry::Kind::Open && std::string_view(e.caption) == "? ") return;
      if (e.kind == MenuEntry::Kind::Open)
        ++n.submenus;
      else if (e.kind == MenuEntry::Kind::Separator)
        ++n.separators;
      else if (e.kind != MenuEntry::Kind::Close)
        ++n.actions;
    }
  };
  add(fullMenuEntries());
  add(reducedMenuEntries());
  TreeCount tail = countTree(*findItem(build(), {"? "})->submenu);
  // The +1 is "Esci", which is not in the tail.
  EXPECT_EQ(n.actions + tail.actions + 1, 221) << "with the \"? \" items and \"Esci\"";
  EXPECT_EQ(n.separators, 3);
  // The +1 is the "? " sub-menu itself, since add() returns before counting it.
  EXPECT_EQ(n.submenus + 1, 75);
}

TEST_F(MenuTreeTest, WithoutOkuteEveryRightIsGranted) {
  setCompany("001", true);
  // The fixture's user has right 16, and with the warehouse on this matches the first row of
  // SizeOfTheTree.
  TreeCount n = countTree(build());
  EXPECT_EQ(n.actions, 206);
  EXPECT_EQ(barCaptions(*rt.service<MainMenu>().bar()), (Path{"Movimenti", "Situazione", "Stampe", "Archivi",
                                                              "Ammortamenti", "Servizio", "Documenti", "? ", "Esci"}));
}

TEST_F(MenuTreeTest, RightSixteenMissingHidesTheBookkeepingMenus) {
  // Rights 2 and 15 without 16 give the reduced bar.
  company.logIn({2, 15});
  widgets::Menu& bar = build();
  EXPECT_EQ(barCaptions(bar),
            (Path{"Gestione fatture", "Fatturazione elettronica", "Gestione utenti", "Copia azienda", "? ", "Esci"}));
  EXPECT_FALSE(company.waited()) << "the right is asked without a message";
  EXPECT_EQ(findItem(bar, {"Movimenti"}), nullptr);
  EXPECT_NE(findItem(bar, {"Fatturazione elettronica", "Fatture di vendita", "Validazione fattura"}), nullptr);
}

TEST_F(MenuTreeTest, WarehouseConditions) {
  struct Case {
    Path path;
    bool withWarehouse, withoutWarehouse;
  };
  const Case cases[] = {
      {{"Documenti"}, true, false},
      {{"Movimenti", "Mastrini", "Magazzino", "Per fornitore"}, true, false},
      {{"Movimenti", "Controlli", "Totale vendite", "Statistiche"}, true, false},
      {{"Movimenti", "Controlli", "Quadratura lotti"}, true, false},
      {{"Movimenti", "Controlli", "Cerca importo"}, true, true},
      {{"Archivi", "Anagrafiche", "Vettori"}, true, false},
      {{"Archivi", "Tabelle", "Personalizza", "Magazzino"}, true, false},
      {{"Servizio", "Gestione Ri.Ba.", "Emissione"}, true, false},
      {{"Stampe", "Registro IVA", "Per cassa"}, true, true},
  };
  // The same paths are checked against a tree built with the warehouse and against one built
  // without it.
  for (bool warehouse : {true, false}) {
    setCompany("001", warehouse);
    widgets::Menu& bar = build();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.path.back() + (warehouse ? " with" : " without"));
      EXPECT_EQ(findItem(bar, c.path) != nullptr, warehouse ? c.withWarehouse : c.withoutWarehouse);
    }
    // "Totale vendite" is a sub-menu with the warehouse and an item without.
    widgets::MenuItem* sales = findItem(bar, {"Movimenti", "Controlli", "Totale vendite"});
    ASSERT_NE(sales, nullptr);
    EXPECT_EQ(sales->opensMenu(), warehouse);
  }
}

TEST_F(MenuTreeTest, Company777WithoutWarehouseHasBankReceiptsButNoDocuments) {
  setCompany("777", false);
  company.logIn({16});
  widgets::Menu& bar = build();
  EXPECT_NE(findItem(bar, {"Servizio", "Gestione Ri.Ba.", "Scadenzario"}), nullptr);
  EXPECT_EQ(findItem(bar, {"Documenti"}), nullptr);
}

TEST_F(MenuTreeTest, LauncherDisablesItsItems) {
  const Path off[] = {{"Servizio", "Gestione utenti", "Cambio utente"},
                      {"Servizio", "Gestione utenti", "Anagrafe utenti"},
                      {"Servizio", "Aggiornamento procedura"},
                      {"Servizio", "Gestione utenti", "Istruzioni gestione Utenti"},
                      {"Stampe", "Contabilit\xE0 analitica", "Istruzioni online"},
                      {"Servizio", "Gestione azienda", "Copia azienda", "Selettiva"}};
  const Path on = {"Servizio", "Gestione azienda", "Cambio azienda"};
  // Every entry function present, so that only the launcher decides.
  for (const EntryLink& l : (build(), rt.service<MainMenu>().links())) rt.functions().add(l.function, fakePrg11);
  // Only "DJQ" disables the items in off. The empty name and "ALTRO" leave them enabled, and
  // "Cambio azienda" stays enabled under all three.
  for (const char* launcher : {"", "ALTRO", "DJQ"}) {
    rt.service<util::CommandLine>().setArguments({std::string("/R:") + launcher});
    widgets::Menu& bar = build();
    const bool djq = std::string(launcher) == "DJQ";
    for (const Path& p : off) {
      widgets::MenuItem* item = findItem(bar, p);
      ASSERT_NE(item, nullptr) << p.back();
      EXPECT_EQ(item->disabled, djq) << p.back() << " under " << launcher;
    }
    EXPECT_FALSE(findItem(bar, on)->disabled);
  }
}

TEST_F(MenuTreeTest, HotKeysIdsAndSeparators) {
  setCompany("001", true);
  widgets::Menu& bar = build();
  widgets::MenuItem* agent = findItem(bar, {"Movimenti", "Mastrini", "Magazzino", "Provvigioni per agente"});
  ASSERT_NE(agent, nullptr);
  // The hot key need not be the first letter of the caption: here it is 'A', while the caption
  // begins with "P".
  EXPECT_EQ(agent->hotKey(), 'A');
  EXPECT_EQ(findItem(bar, {"Movimenti", "Mastrini", "Magazzino", "Per cliente"})->hotKey(), 'C');
  // Id -1 is the item that ends the main loop. Id -2 marks the items after which the main loop
  // builds the tree again.
  EXPECT_EQ(findItem(bar, {"Esci"})->id, -1);
  for (const Path& p : {Path{"Servizio", "Gestione azienda", "Cambio azienda"},
                        Path{"Servizio", "Gestione azienda", "Anagrafica azienda"},
                        Path{"Servizio", "Gestione utenti", "Cambio utente"}})
    EXPECT_EQ(findItem(bar, p)->id, -2) << p.back();
  EXPECT_EQ(findItem(bar, {"Movimenti", "Prima Nota"})->id, 0);
  widgets::Menu& service = *findItem(bar, {"Servizio"})->submenu;
  // The separator is the seventh item of "Servizio", right after "Utilità" at index 5.
  EXPECT_TRUE(service.item(6).isSeparator()) << "after \"Utilit\xE0\"";
  EXPECT_EQ(service.item(5).caption(), "Utilit\xE0");
}

}  // namespace
}  // namespace kob::menu::testing
