// The journal lists' functions by name.
#include "books/ledgers/list_functions.h"

#include <algorithm>

#include "books/ledgers/drill_down.h"
#include "books/ledgers/list_browse.h"
#include "platform/console/console.h"
#include "platform/core/text.h"
#include "platform/lang/runtime.h"
#include "vorlan/forms/colour_slots.h"
#include "vorlan/forms/engine/form_engine.h"
#include "vorlan/forms/engine/form_keys.h"
#include "vorlan/forms/keys/keylabel.h"
#include "vorlan/forms/keys/keymenu.h"
#include "vorlan/forms/lookup_tables.h"
#include "vorlan/forms/picklist/picklist_array.h"

namespace kob::ledgers {
namespace {

// Any argument that is not text reads as an empty string.
std::string listText(const Args& a, int i) { return a[i].isText() ? a[i].textCopy() : std::string(); }
// Numbers are truncated to int, and anything else reads as 0.
int listInt(const Args& a, int i) { return a[i].isNumber() ? static_cast<int>(a[i].asNumber()) : 0; }

Value fnEditaDoc(Runtime& rt, Args& a) {
  // Arguments 0, 1 and 3 are read: the document, its date as dd/mm/yyyy text and the menu choice.
  const Date d = Date::parse(listText(a, 1), "dd/mm/yyyy", 1950);
  editDocument(rt, listText(a, 0), d, listInt(a, 3));
  return Value::logical(true);
}

Value fnEditaAna(Runtime& rt, Args& a) {
  // Argument 0 names the party and argument 2 is the menu choice.
  editParty(rt, listText(a, 0), listInt(a, 2));
  return Value::logical(true);
}

// VRL_CONTEXTMENU(keys): the pop-up of the keys listed, just below the
// cursor (above when it does not fit, left when too wide); the position
// chosen, 0 at Esc.
Value fnContextMenu(Runtime& rt, Args& a) {
  const forms::KeyList keys = forms::KeyList::resolve(rt, listText(a, 0));
  Screen& screen = rt.service<Console>().screen();
  const int row = screen.cursorRow(), col = screen.cursorCol();
  forms::KeyMenuPick pick;
  size_t widest = 0;
  for (const forms::KeyEntry& e : keys.entries()) {
    // Keys without a label of their own show the default description for their code.
    pick.items.push_back(forms::KeyMenu::entryText(e.code, e.label.empty() ? forms::keyDescrDefault(e.code) : e.label));
    widest = std::max(widest, pick.items.back().size());
  }
  // With no keys there is no menu, and the result is 0, the same as Esc.
  if (pick.items.empty()) return Value::integer(0);
  const int height = static_cast<int>(pick.items.size()) + 3, width = static_cast<int>(widest) + 2;
  // Example: cursor on row 20 of 25 with 4 keys gives a height of 7; 21 + 7 exceeds 25, so the
  // menu opens above, at row max(0, 20 - 7) = 13.
  pick.top = row + 1 + height <= screen.rows() ? row + 1 : std::max(0, row - height);
  // Example: cursor column 70, width 20 and 80 columns give left = min(70, 60) = 60, so the menu
  // stays on screen.
  pick.left = std::max(0, std::min(col, screen.cols() - width));
  pick.header = "Tasti attivi";
  const forms::ColourSlots& slots = rt.service<forms::ColourSlots>();
  pick.colours = {slots.slot(22), slots.slot(23), slots.slot(22), slots.slot(22)};
  const int chosen = forms::KeyMenu::zoomArray(rt, pick);
  // The menu moves the cursor, so it is put back where the caller left it.
  screen.setCursor(row, col);
  return Value::integer(chosen);
}

// LKPLAYOUT: F2 of the layout field: the pick list of TAB_LY; the first
// character of the choice goes into the field, which confirms it.
Value fnLkpLayout(Runtime& rt, Args&) {
  return Value::logical(forms::lookupIntoField(rt, {"TAB_LY", "Cod. Descrizione", "Selezione layout", 1}, false));
}

}  // namespace

void registerListFunctions(Runtime& rt) {
  FunctionRegistry& f = rt.functions();
  f.add("EDITADOC", fnEditaDoc);
  f.add("EDITAANA", fnEditaAna);
  f.add("VRL_CONTEXTMENU", fnContextMenu);
  f.add("LKPLAYOUT", fnLkpLayout);
  f.add("CELLACTION", [](Runtime& rt, Args&) { return Value::integer(activeListKey(rt, kCellAction)); });
  // A negative second argument steps left; zero or positive steps right.
  f.add("BRWSKIP", [](Runtime& rt, Args& a) {
    return Value::integer(activeListKey(rt, listInt(a, 1) < 0 ? kStepLeft : kStepRight));
  });
  // FUNZIO and DOACTION both pass argument 1 through as the key code; handle() ignores codes it
  // does not know and returns 0.
  f.add("FUNZIO", [](Runtime& rt, Args& a) { return Value::integer(activeListKey(rt, listInt(a, 1))); });
  f.add("DOACTION", [](Runtime& rt, Args& a) { return Value::integer(activeListKey(rt, listInt(a, 1))); });
}

}  // namespace kob::ledgers
