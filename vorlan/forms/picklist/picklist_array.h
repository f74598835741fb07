// ArrayPickList (ZOOMARRAY): a framed list over an array of texts from which
// the user picks one with the arrows, page keys, Enter or the mouse. Returns
// the chosen item's 1-based index, 0 when the list is cancelled (Esc, right
// click) or empty ("Nessuna selezione disponibile" is shown then).
//
// Enter and a double click on a row choose; the caller's listed keys run its
// key function (-1 ends the list, choosing the current row, as Enter does);
// the after-key expression runs after every event that does not end it. The
// screen, the hot keys, the key bar's click map and the cursor are put back
// when it ends.
//
//   ArrayPickList list(rt, {"MP01 - contanti", "MP02 - assegno"}, opts);
//   int chosen = list.run();
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"
#include "vorlan/forms/picklist/picklist_options.h"

namespace kob {
class Runtime;
}

namespace kob::forms {

class ArrayPickList {
 public:
  ArrayPickList(Runtime& rt, std::vector<std::string> items, PickOptions opts);
  int run();

  // The items of a value: the texts of an array (other values count as
  // empty items), or a text split at "§".
  static std::vector<std::string> itemsOf(const Value& v);

 private:
  Runtime& rt_;
  std::vector<std::string> items_;
  PickOptions opts_;
};

// The default colours of the lists over arrays and tables (application
// colour slots 11, 12, 15, 16, 13, 14) unless the caller gave some.
std::vector<uint8_t> pickColours(Runtime& rt, const std::vector<uint8_t>& given, bool flags);
// The anchor of a list opened with F2 from the active field, or nothing.
std::optional<PickAnchor> activeAnchor(Runtime& rt);

}  // namespace kob::forms
