// MenuStack: filling a menu tree through a stack of open menus, an array whose
// first element is the menu being filled (the language's VRL_SUBMENU,
// VRL_ADDMENUITEM and VRL_ENDMENU work on it).
//
//   Value stack = MenuStack::start(bar);        // { bar }
//   MenuStack::subMenu(stack, "Movimenti");     // { Movimenti, bar }
//   MenuStack::addItem(stack, {"Prima Nota", action});
//   MenuStack::endMenu(stack);                  // { bar }
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/value.h"
#include "platform/widgets/menu.h"

namespace kob::menu {

class MenuStack {
 public:
  struct ItemSpec {
    std::string caption;
    std::function<void()> action;
    int shortcut = 0;
    int id = 0;
    bool disabled = false;
    bool ticked = false;
    std::string message;
  };

  // A stack holding only `root`.
  static Value start(std::shared_ptr<widgets::Menu> root);
  // The menu being filled; null when the stack is not an array of menus.
  static std::shared_ptr<widgets::Menu> current(const Value& stack);
  // Adds to the menu being filled an item that opens a new pop-up, makes the
  // pop-up the menu being filled and returns it (nil for a bad stack).
  static Value subMenu(const Value& stack, std::string_view caption);
  // Adds an item to the menu being filled and returns it (nil for a bad stack).
  static Value addItem(const Value& stack, ItemSpec desc);
  // Back to the enclosing menu, which is returned; the outermost menu never
  // leaves the stack.
  static Value endMenu(const Value& stack);
};

}  // namespace kob::menu
