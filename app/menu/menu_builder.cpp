// Building the main menu tree from its description.
#include "app/menu/menu_builder.h"

#include "app/menu/external_opener.h"
#include "app/menu/menu_stack.h"
#include "platform/lang/named_call.h"
#include "vorlan/forms/colour_slots.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::menu {
namespace {

using K = MenuEntry::Kind;

// Colours items call a function as well, so they are disabled and listed exactly as Call items
// are.
bool callsFunction(const MenuEntry& e) { return e.kind == K::Call || e.kind == K::Colours; }

// Gives at most one argument: the entry's text or its logical flag.
std::vector<Value> argumentsOf(const MenuEntry& e) {
  switch (e.arg) {
    case MenuEntry::Arg::Text:
      return {Value::text(e.argText)};
    case MenuEntry::Arg::True:
      return {Value::logical(true)};
    case MenuEntry::Arg::False:
      return {Value::logical(false)};
    case MenuEntry::Arg::None:
      break;
  }
  return {};
}

// A launcher that cannot start shows a stop message naming the target.
void openOutside(Runtime& rt, const std::string& target) {
  if (!rt.service<ExternalOpener>().open(target)) forms::msgStop(rt, "Impossibile aprire " + target);
}

// For example, {"Stampe", "Registro IVA"} with "Per cassa" gives "Stampe > Registro IVA > Per
// cassa".
std::string joinPath(const std::vector<std::string>& path, const std::string& last) {
  std::string s;
  for (const auto& p : path) s += p + " > ";
  return s + last;
}

}  // namespace

bool MainMenuBuilder::shown(const MenuEntry& e) const {
  switch (e.only) {
    case MenuEntry::Only::Always:
      return true;
    case MenuEntry::Only::Warehouse:
      return ctx_.warehouse;
    case MenuEntry::Only::NoWarehouse:
      return !ctx_.warehouse;
    case MenuEntry::Only::WarehouseOr777:
      return ctx_.warehouse || ctx_.company == "777";
  }
  return true;
}

bool MainMenuBuilder::disabled(const MenuEntry& e) const {
  // The launcher check comes first, so such an entry is disabled even when its function is
  // registered.
  if (e.offUnderDjq && ctx_.launcher) return true;
  return callsFunction(e) && !rt_.functions().contains(e.target);
}

std::function<void()> MainMenuBuilder::actionOf(const MenuEntry& e) {
  // Each action captures a pointer to the runtime and a copy of the target, so the runtime must
  // outlive the tree.
  Runtime* rt = &rt_;
  std::string target = e.target;
  switch (e.kind) {
    case K::Call:
      return [rt, target, args = argumentsOf(e)] { callIfRegistered(*rt, target, args); };
    case K::Colours:
      // The colour bytes are read when the item is chosen, not when the tree is built.
      return [rt, target] { callIfRegistered(*rt, target, {Value::text(rt->service<forms::ColourSlots>().bytes())}); };
    case K::Web:
      return [rt, target] { openOutside(*rt, target); };
    case K::Document:
      // The document name is appended to defaultPath with no separator added here.
      return [rt, target] { openOutside(*rt, rt->settings().defaultPath + target); };
    default:
      return [] {};
  }
}

void MainMenuBuilder::addEntry(const Value& stack, const MenuEntry& e, const std::vector<std::string>& path,
                               BuiltMenu& out) {
  if (e.kind == K::Separator) {
    // A separator gets only its caption: it has no action, id or disabled state.
    MenuStack::addItem(stack, {e.caption});
    return;
  }
  MenuStack::ItemSpec desc{e.caption, actionOf(e)};
  desc.id = e.id;
  desc.disabled = disabled(e);
  MenuStack::addItem(stack, std::move(desc));
  if (!callsFunction(e)) return;
  auto menu = MenuStack::current(stack);
  // The item just added is the last one of the current menu, and its index is recorded for
  // EntryLink::item().
  const int index = menu->size() - 1;
  out.links.push_back({joinPath(path, menu->item(index).caption()), e.target, menu, index});
}

BuiltMenu MainMenuBuilder::build() {
  BuiltMenu out;
  out.bar = std::make_shared<widgets::Menu>(widgets::Menu::Kind::TopBar);
  Value stack = MenuStack::start(out.bar);
  std::vector<std::string> path;
  // This counts the Opens nested inside a hidden pop-up. For example, a hidden Open, an inner
  // Open, an inner Close and an outer Close give 1, 2, 1, 0.
  int hidden = 0;  // depth inside a hidden pop-up
  for (const MenuEntry& e : ctx_.fullRights ? fullMenuEntries() : reducedMenuEntries()) {
    if (e.kind == K::Open) {
      if (hidden > 0 || !shown(e)) {
        ++hidden;
        continue;
      }
      MenuStack::subMenu(stack, e.caption);
      path.push_back(e.caption);
    } else if (e.kind == K::Close) {
      if (hidden > 0) {
        --hidden;
        continue;
      }
      // Only the Close of a visible pop-up ends a menu and drops the last caption from the path.
      MenuStack::endMenu(stack);
      path.pop_back();
    } else if (hidden == 0 && shown(e)) {
      addEntry(stack, e, path, out);
    }
  }
  return out;
}

}  // namespace kob::menu
