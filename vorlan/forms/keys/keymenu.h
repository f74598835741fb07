// KeyMenu: the menu of a form's active keys (Shift+F1 or the "?" button),
// shown as a pick list with the header "Tasti attivi", frame style 1 and the
// colours of application slots 22, 23, 22, 22.
//
// Entries: one per form key, each its key label centred in 8 columns, a
// blank, its label or standard description, and a blank; then Shift+F1 with
// "Questo help di pagina" (no page help) or "Manuale operativo online" (page
// help present), Alt+F1 "Stampa finestra applicazione" and Ctrl+F1
// "Screenshot finestra applicazione". The menu sits one row below the
// frame's top border, right-aligned to the form: column = the larger of
// left + cols - widest entry - 2 and 1.
//
// Choosing the Shift+F1 entry of a form with page help opens the help
// address (through the caller's opener); any other choice puts that entry's
// key into the keyboard queue, so it acts as if pressed. The cursor shape
// and position are put back.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lang/runtime.h"
#include "vorlan/forms/engine/form_keys.h"

namespace kob::forms {

struct KeyMenuEntry {
  int code = 0;
  std::string text;
};

// What the pick list is asked to show.
struct KeyMenuPick {
  std::vector<std::string> items;
  int top = 0;
  int left = 0;
  std::string header;
  int frameStyle = 1;
  std::vector<int> colours;  // attributes: standard, selected, border, header
};

class KeyMenu {
 public:
  // The pick list: returns the 1-based chosen item, 0 when cancelled.
  using PickList = std::function<int(Runtime&, const KeyMenuPick&)>;
  using Opener = std::function<void(Runtime&, std::string_view address)>;

  struct Request {
    KeyList keys;            // the form keys
    std::string pageHelp;    // "" none
    int borderRow = 0;       // the frame's top border row
    int left = 0;            // the form's left column and width
    int cols = 0;
    PickList pick;           // empty: ZOOMARRAY called by name
    Opener openHelp;         // empty: the page help is not opened
  };

  static std::string entryText(int code, std::string_view description);
  static std::vector<KeyMenuEntry> formEntries(const KeyList& keys, bool hasPageHelp);
  static int menuLeft(int left, int cols, int widest);

  // Shows the menu and acts on the choice; returns the chosen entry's code,
  // 0 when none was chosen.
  static int run(Runtime& rt, const Request& request);

  // The default pick list: ZOOMARRAY(items, top, left, , header, , , , ,
  // style, colours). Raises "Undefined function" when it is not registered.
  static int zoomArray(Runtime& rt, const KeyMenuPick& pick);
};

}  // namespace kob::forms
