// Registration of the menu's functions and classes.
#include "app/menu/menu_functions.h"

#include "app/menu/main_menu.h"
#include "app/menu/menu_objects.h"
#include "app/menu/menu_stack.h"

namespace kob::menu {
namespace {

// A non-block argument gives an action that does nothing. A block is called with no arguments,
// through a runtime pointer that must outlive the menu.
std::function<void()> blockAction(Runtime& rt, const Value& block) {
  if (!block.isBlock()) return [] {};
  Runtime* r = &rt;
  return [r, block] { block.asBlock()->call(*r, {}); };
}

Value fnSubMenu(Runtime&, Args& a) { return MenuStack::subMenu(a[0], a[1].asText()); }

// The positions follow VRL_ADDMENUITEM(aStack, cCaption, bAction, nShortcut, nId, lDisabled,
// lTicked, cMessage), and the numbers are truncated to int.
Value fnAddMenuItem(Runtime& rt, Args& a) {
  MenuStack::ItemSpec desc{a[1].textCopy(), blockAction(rt, a[2])};
  desc.shortcut = static_cast<int>(a[3].asNumber());
  desc.id = static_cast<int>(a[4].asNumber());
  desc.disabled = a[5].asLogical();
  desc.ticked = a[6].asLogical();
  desc.message = a[7].textCopy();
  return MenuStack::addItem(a[0], std::move(desc));
}

Value fnEndMenu(Runtime&, Args& a) { return MenuStack::endMenu(a[0]); }

// The tree comes from the MainMenu service and is wrapped as a menu object that callers by name
// can hold.
Value fnCreateMainMenu(Runtime& rt, Args&) { return MenuObject::wrap(rt.service<MainMenu>().create()); }

Value fnSetMenuItems(Runtime& rt, Args&) {
  rt.service<MainMenu>().setItems();
  return Value();
}

}  // namespace

void registerMenuFunctions(Runtime& rt) {
  // The classes are registered before the functions that create their objects.
  registerMenuClasses(rt);
  FunctionRegistry& f = rt.functions();
  f.add("VRL_SUBMENU", fnSubMenu);
  f.add("VRL_ADDMENUITEM", fnAddMenuItem);
  f.add("VRL_ENDMENU", fnEndMenu);
  f.add("CREATEMAINMENU", fnCreateMainMenu);
  f.add("SETMENUITEMS", fnSetMenuItems);
}

}  // namespace kob::menu
