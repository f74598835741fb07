// The menu's functions callable by name: VRL_SUBMENU, VRL_ADDMENUITEM,
// VRL_ENDMENU (filling a tree through the stack of open menus),
// CREATEMAINMENU (builds the main menu tree and returns its top bar) and
// SETMENUITEMS (adjusts it to the company's settings); with the classes
// VRLMENU and VRLMENUITEM.
//
//   VRL_SUBMENU(aStack, cCaption)                     -> the new pop-up
//   VRL_ADDMENUITEM(aStack, cCaption, bAction, nShortcut, nId,
//                   lDisabled, lTicked, cMessage)     -> the new item
//   VRL_ENDMENU(aStack)                               -> the enclosing menu
#pragma once

#include "platform/lang/runtime.h"

namespace kob::menu {

void registerMenuFunctions(Runtime& rt);

}  // namespace kob::menu
