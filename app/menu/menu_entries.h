// MenuEntry: one line of the main menu's description. The trees are flat
// lists read in order: Open starts a pop-up (its items follow), Close ends
// it; the other kinds are items of the pop-up being filled (or of the top bar).
//
// A condition on an Open hides the pop-up with everything inside it.
#pragma once

#include <span>

namespace kob::menu {

struct MenuEntry {
  enum class Kind : unsigned char { Open, Close, Call, Nothing, Web, Document, Colours, Separator, Exit };
  enum class Arg : unsigned char { None, Text, True, False };
  enum class Only : unsigned char { Always, Warehouse, NoWarehouse, WarehouseOr777 };

  Kind kind = Kind::Nothing;
  const char* caption = "";
  const char* target = "";  // entry function, web address or document file name
  Arg arg = Arg::None;
  const char* argText = "";
  Only only = Only::Always;
  bool offUnderDjq = false;  // disabled when the launcher started the program
  int id = 0;                // -1 ends the loop, -2 rebuilds the tree after the action

  constexpr MenuEntry text(const char* t) const {
    MenuEntry e = *this;
    e.arg = Arg::Text;
    e.argText = t;
    return e;
  }
  constexpr MenuEntry flag(bool b) const {
    MenuEntry e = *this;
    e.arg = b ? Arg::True : Arg::False;
    return e;
  }
  constexpr MenuEntry when(Only o) const {
    MenuEntry e = *this;
    e.only = o;
    return e;
  }
  constexpr MenuEntry djqOff() const {
    MenuEntry e = *this;
    e.offUnderDjq = true;
    return e;
  }
  constexpr MenuEntry withId(int i) const {
    MenuEntry e = *this;
    e.id = i;
    return e;
  }
};

// The tree of a user who holds right 16, and the reduced e-invoicing tree of
// one who does not. Both end with the "? " menu and "Esci".
std::span<const MenuEntry> fullMenuEntries();
std::span<const MenuEntry> reducedMenuEntries();

}  // namespace kob::menu
