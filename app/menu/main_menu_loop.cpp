// The main menu loop.
#include "app/menu/main_menu_loop.h"

#include <memory>

#include "app/menu/main_menu.h"
#include "app/menu/menu_objects.h"
#include "books/common/names_to_come.h"
#include "platform/console/colortext.h"
#include "platform/console/console.h"
#include "platform/lang/named_call.h"
#include "vorlan/forms/colour_slots.h"

namespace kob::menu {
namespace {

// These are the only ids the loop acts on; every other chosen id is treated as 0.
constexpr int kEndLoop = -1;
constexpr int kRebuild = -2;

// A colour text that parses wins. A missing or unparsable text falls back to colour slot 7.
uint8_t loopColour(Runtime& rt, const std::optional<std::string>& text) {
  if (text)
    if (auto c = parseColourText(*text)) return *c;
  return rt.service<forms::ColourSlots>().slot(7);
}

// A modal runner over a freshly built tree; null when CREATEMAINMENU gave none.
std::unique_ptr<widgets::MenuRunner> rebuild(Runtime& rt, uint8_t colour) {
  // When CREATEMAINMENU gives nothing that MenuObject::of accepts, the result is null and the
  // caller's loop ends.
  auto bar = MenuObject::of(callIfRegistered(rt, "CREATEMAINMENU").value_or(Value()));
  if (!bar) return nullptr;
  auto runner = std::make_unique<widgets::MenuRunner>(rt, bar);
  runner->setColors(rt.service<MainMenu>().colours());
  runner->setWrap(rt.settings().wrap);
  runner->setMessageRow(rt.service<Console>().screen().maxRow() - 1, colour);
  // This runs after the runner holds the new tree, so the adjustments apply to the tree being
  // shown.
  callIfRegistered(rt, "SETMENUITEMS");
  return runner;
}

int errorLevel(Runtime& rt) {
  auto level = callIfRegistered(rt, common::to_come::kErrorLevel);
  // A missing function gives 0; the number is truncated to an int.
  return level ? static_cast<int>(level->asNumber()) : 0;
}

}  // namespace

int runMainMenuLoop(Runtime& rt, std::optional<std::string> colourText) {
  if (!rt.functions().contains("CREATEMAINMENU")) return errorLevel(rt);
  const uint8_t colour = loopColour(rt, colourText);
  rt.service<forms::ColourSlots>().setStandard(colour);
  std::unique_ptr<widgets::MenuRunner> runner;
  int id = kRebuild;
  while (id != kEndLoop) {
    // The runner is replaced only on -2. A failed rebuild breaks out to LOGOUT.
    if (id == kRebuild && !(runner = rebuild(rt, colour))) break;
    // Esc on the bar, or an item without id, runs the menu again.
    widgets::MenuItem* chosen = runner->run(1);
    // For example, a chosen id of 5 becomes 0 and the same tree runs again, -2 rebuilds it and -1
    // leaves the loop.
    id = chosen && (chosen->id == kEndLoop || chosen->id == kRebuild) ? chosen->id : 0;
  }
  callIfRegistered(rt, "LOGOUT");
  return errorLevel(rt);
}

}  // namespace kob::menu
