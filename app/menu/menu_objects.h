// MenuObject and MenuItemObject: a menu of the tree and one of its items as
// values of the language, so that expressions can hold the tree
// (`oMainMenu`) and change an item once it exists. Classes "VRLMENU"
// (member nItems) and "VRLMENUITEM" (members cCaption read-only, lDisabled,
// lTicked, nId, cMessage).
#pragma once

#include <memory>
#include <string_view>

#include "platform/core/value.h"
#include "platform/lang/runtime.h"
#include "platform/widgets/menu.h"

namespace kob::menu {

class MenuObject : public Object {
 public:
  explicit MenuObject(std::shared_ptr<widgets::Menu> m) : menu(std::move(m)) {}
  std::string_view className() const override { return "VRLMENU"; }

  // The menu of a value holding a MenuObject; null for any other value.
  static std::shared_ptr<widgets::Menu> of(const Value& v);
  static Value wrap(std::shared_ptr<widgets::Menu> m);

  std::shared_ptr<widgets::Menu> menu;
};

class MenuItemObject : public Object {
 public:
  MenuItemObject(std::shared_ptr<widgets::Menu> m, int i) : menu(std::move(m)), index(i) {}
  std::string_view className() const override { return "VRLMENUITEM"; }

  widgets::MenuItem& item() const { return menu->item(index); }
  // The item object of a value; null for any other value.
  static MenuItemObject* of(const Value& v);

  std::shared_ptr<widgets::Menu> menu;  // the menu holding the item
  int index;                            // 0-based place in that menu
};

// Defines the two classes in the class table.
void registerMenuClasses(Runtime& rt);

}  // namespace kob::menu
