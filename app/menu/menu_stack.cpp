// Filling a menu tree through the stack of open menus.
#include "app/menu/menu_stack.h"

#include "app/menu/menu_objects.h"

namespace kob::menu {

// The stack is a language array whose front element is the menu being filled; start makes an array
// holding only the root, at index 0.
Value MenuStack::start(std::shared_ptr<widgets::Menu> root) {
  return Value::array(std::vector<Value>{MenuObject::wrap(std::move(root))});
}

std::shared_ptr<widgets::Menu> MenuStack::current(const Value& stack) {
  ArrayData* a = stack.asArray();
  if (!a || a->items.empty()) return nullptr;
  return MenuObject::of(a->items.front());
}

Value MenuStack::subMenu(const Value& stack, std::string_view caption) {
  auto menu = current(stack);
  if (!menu) return Value();
  auto popup = menu->addSubmenu(caption);
  Value v = MenuObject::wrap(popup);
  auto& items = stack.asArray()->items;
  // Inserting at the front makes the pop-up the current menu, so { bar } becomes { Movimenti, bar
  // }; the array is changed in place through the const Value.
  items.insert(items.begin(), v);
  return v;
}

Value MenuStack::addItem(const Value& stack, ItemSpec desc) {
  auto menu = current(stack);
  if (!menu) return Value();
  widgets::MenuItem item(desc.caption, std::move(desc.action), desc.id);
  item.shortcut = desc.shortcut;
  item.disabled = desc.disabled;
  item.ticked = desc.ticked;
  item.message = std::move(desc.message);
  menu->add(std::move(item));
  // The index is size() - 1, the place of the item just added, so the third item of a menu gets
  // index 2.
  return Value::object(makeRef<MenuItemObject>(menu, menu->size() - 1));
}

Value MenuStack::endMenu(const Value& stack) {
  ArrayData* a = stack.asArray();
  if (!a || a->items.empty()) return Value();
  // An entry is removed only when more than one remains, so endMenu on { bar } returns bar and
  // leaves the stack as it is.
  if (a->items.size() > 1) a->items.erase(a->items.begin());
  return a->items.front();
}

}  // namespace kob::menu
