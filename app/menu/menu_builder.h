// MainMenuBuilder: builds the main menu tree from the menu description for
// one context (rights, warehouse flag, company, launcher), through the stack
// of open menus.
//
// An item hidden by its condition is left out; an item disabled under the
// launcher, or whose entry function is not registered, stays in the tree
// disabled (it cannot be chosen). Every item that calls an entry function is
// listed with its path, so that callers can see which are unavailable.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/menu/menu_context.h"
#include "app/menu/menu_entries.h"
#include "platform/lang/runtime.h"
#include "platform/widgets/menu.h"

namespace kob::menu {

// An item that runs an entry function, where it stands in the tree.
struct EntryLink {
  std::string path;      // captions from the top bar, joined by " > "
  std::string function;  // the entry function's name
  std::shared_ptr<widgets::Menu> menu;
  int index = 0;

  widgets::MenuItem& item() const { return menu->item(index); }
};

struct BuiltMenu {
  std::shared_ptr<widgets::Menu> bar;
  std::vector<EntryLink> links;
};

class MainMenuBuilder {
 public:
  MainMenuBuilder(Runtime& rt, MenuContext context) : rt_(rt), ctx_(std::move(context)) {}

  BuiltMenu build();

 private:
  bool shown(const MenuEntry& e) const;
  bool disabled(const MenuEntry& e) const;
  std::function<void()> actionOf(const MenuEntry& e);
  void addEntry(const Value& stack, const MenuEntry& e, const std::vector<std::string>& path, BuiltMenu& out);

  Runtime& rt_;
  MenuContext ctx_;
};

}  // namespace kob::menu
