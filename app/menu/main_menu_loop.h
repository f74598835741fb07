// The main loop: the main menu runs modally until "Esci" (id -1); an item
// with id -2 (user change, company change, company card) rebuilds the tree
// after its action, because rights and the warehouse flag shape it.
//
//   int level = runMainMenuLoop(rt);   // the application's MenuModal
#pragma once

#include <optional>
#include <string>

#include "platform/lang/runtime.h"

namespace kob::menu {

// Runs the loop with `colour` (a colour text; default colour slot 7) as the
// screen colour and the colour of the item messages, shown on row
// MaxRow() - 1. CREATEMAINMENU and SETMENUITEMS are found by name; without
// CREATEMAINMENU the loop returns at once. After "Esci" calls LOGOUT (when
// registered). Returns the error level (ERRORLEVEL() when registered, else 0).
int runMainMenuLoop(Runtime& rt, std::optional<std::string> colour = std::nullopt);

}  // namespace kob::menu
