// The menu classes as expressions see them.
#include "app/menu/menu_objects.h"

#include "platform/lang/classes.h"

namespace kob::menu {

// Checks the class name before the static_cast, so a value holding any other Object gives null
// rather than a wrong cast; the shared_ptr comes back by value and shares ownership of the menu.
std::shared_ptr<widgets::Menu> MenuObject::of(const Value& v) {
  Object* o = v.asObject();
  if (!o || o->className() != "VRLMENU") return nullptr;
  return static_cast<MenuObject*>(o)->menu;
}

// Each call makes a new MenuObject, so wrapping one menu twice gives two objects that share the
// same menu.
Value MenuObject::wrap(std::shared_ptr<widgets::Menu> m) { return Value::object(makeRef<MenuObject>(std::move(m))); }

MenuItemObject* MenuItemObject::of(const Value& v) {
  Object* o = v.asObject();
  if (!o || o->className() != "VRLMENUITEM") return nullptr;
  return static_cast<MenuItemObject*>(o);
}

void registerMenuClasses(Runtime& rt) {
  ClassTable& table = rt.service<ClassTable>();
  // nItems has only a getter, and it reads size() at each access, so it counts items added after
  // the menu was wrapped.
  table.define("VRLMENU").memberOf<MenuObject>("nItems",
                                               [](Runtime&, MenuObject& m) { return Value::number(m.menu->size()); });
  ClassInfo& item = table.define("VRLMENUITEM");
  item.memberOf<MenuItemObject>("cCaption",
                                [](Runtime&, MenuItemObject& i) { return Value::text(i.item().caption()); });
  // Each accessor goes through item(), which returns a reference to whatever sits at the stored
  // index at the moment of access, so a setter changes the item in the menu itself.
  item.memberOf<MenuItemObject>(
      "lDisabled", [](Runtime&, MenuItemObject& i) { return Value::logical(i.item().disabled); },
      [](Runtime&, MenuItemObject& i, const Value& v) { i.item().disabled = v.asLogical(); });
  item.memberOf<MenuItemObject>(
      "lTicked", [](Runtime&, MenuItemObject& i) { return Value::logical(i.item().ticked); },
      [](Runtime&, MenuItemObject& i, const Value& v) { i.item().ticked = v.asLogical(); });
  item.memberOf<MenuItemObject>(
      "nId", [](Runtime&, MenuItemObject& i) { return Value::number(i.item().id); },
      [](Runtime&, MenuItemObject& i, const Value& v) { i.item().id = static_cast<int>(v.asNumber()); });
  item.memberOf<MenuItemObject>(
      "cMessage", [](Runtime&, MenuItemObject& i) { return Value::text(i.item().message); },
      [](Runtime&, MenuItemObject& i, const Value& v) { i.item().message = v.textCopy(); });
}

}  // namespace kob::menu
