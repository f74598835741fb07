// MainMenu: the main menu tree of the run (a service of the Runtime). It is
// built by create() (CREATEMAINMENU) for the current rights, warehouse flag,
// company and launcher, and adjusted to the company's settings by setItems()
// (SETMENUITEMS). The menus take their colours from colour slots 2
// (bar and items), 3 (selected item), 6 (hot-key letter) and 4 (first colour
// of the list: disabled items), read when the tree is built.
#pragma once

#include <memory>
#include <vector>

#include "app/menu/menu_builder.h"
#include "platform/lang/runtime.h"
#include "platform/widgets/menu_runner.h"

namespace kob::menu {

class MainMenu {
 public:
  explicit MainMenu(Runtime& rt) : rt_(rt) {}

  // Builds a new tree, keeps it and returns its top bar.
  std::shared_ptr<widgets::Menu> create();
  // Enables "Stampe" > "Registro IVA" > "Per cassa" exactly when the company
  // keeps VAT on a cash basis (setting "A102", "S" at position 4 of FILLER);
  // only for a user with right 16 and when the code table opens; closes every
  // table afterwards.
  void setItems();

  bool exists() const { return built_.bar != nullptr; }
  std::shared_ptr<widgets::Menu> bar() const { return built_.bar; }
  widgets::MenuRunner::Colors colours() const { return colours_; }
  // Every item that runs an entry function, and those of them whose function
  // is not registered (shown disabled).
  const std::vector<EntryLink>& links() const { return built_.links; }
  std::vector<EntryLink> unavailable() const;

 private:
  bool cashBasisVat();

  Runtime& rt_;
  BuiltMenu built_;
  widgets::MenuRunner::Colors colours_;
};

}  // namespace kob::menu
