// The main menu tree: building it and adjusting it to the company's settings.
#include "app/menu/main_menu.h"

#include "app/menu/menu_context.h"
#include "books/vat/vat_names.h"
#include "platform/lang/compiler.h"
#include "platform/lang/named_call.h"
#include "vorlan/data/table_open.h"
#include "vorlan/forms/colour_slots.h"
#include "vorlan/users/user_login.h"

namespace kob::menu {
namespace {

// "Stampe" > "Registro IVA" > "Per cassa": the second item of the second item
// of the third top-bar menu.
widgets::MenuItem* cashBasisItem(widgets::Menu& bar) {
  // Items are indexed from 0. A missing level or submenu gives null, and setItems then leaves the
  // tree untouched.
  if (bar.size() < 3 || !bar.item(2).submenu) return nullptr;
  widgets::Menu& prints = *bar.item(2).submenu;
  if (prints.size() < 2 || !prints.item(1).submenu) return nullptr;
  widgets::Menu& vat = *prints.item(1).submenu;
  return vat.size() < 2 ? nullptr : &vat.item(1);
}

}  // namespace

// Each call replaces the kept tree. Links taken earlier keep pointing at the old menus.
std::shared_ptr<widgets::Menu> MainMenu::create() {
  const auto& slots = rt_.service<forms::ColourSlots>();
  colours_.normal = slots.slot(2);
  colours_.selected = slots.slot(3);
  colours_.hotKey = slots.slot(6);
  colours_.disabled = slots.slot(4);
  built_ = MainMenuBuilder(rt_, MenuContext::current(rt_)).build();
  return built_.bar;
}

// Checked against the registry at the time of the call, not the time of the build.
std::vector<EntryLink> MainMenu::unavailable() const {
  std::vector<EntryLink> out;
  for (const EntryLink& l : built_.links)
    if (!rt_.functions().contains(l.function)) out.push_back(l);
  return out;
}

bool MainMenu::cashBasisVat() {
  // A failed seek of "A102" in the table aliased tabe means no cash basis.
  if (!evaluate(rt_, "tabe->(DBSEEK(\"A102\"))").asLogical()) return false;
  std::string filler = evaluate(rt_, "tabe->FILLER").textCopy();
  // Position 4 is index 3; for example, FILLER "NNNS" gives true, and a FILLER shorter than 4
  // gives false.
  return filler.size() >= 4 && filler[3] == 'S';
}

void MainMenu::setItems() {
  if (!users::okUte(rt_, kRightFullMenu, false)) return;
  if (!data::netAprFile(rt_, "semnet\xA7tabe")) return;
  // The item is disabled unless the setting holds and vat::names::kPrg32Sosp is registered.
  if (exists())
    if (widgets::MenuItem* item = cashBasisItem(*built_.bar)) {
      const bool entryThere = rt_.functions().contains(vat::names::kPrg32Sosp);
      item->disabled = !(cashBasisVat() && entryThere);
    }
  // Reached only when the table opened; it closes every table, tabe included.
  callIfRegistered(rt_, "DBCLOSEALL");
}

}  // namespace kob::menu
