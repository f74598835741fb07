// SelectionEntry (PRG511): the menu item "Cambio azienda", also run at start.
// When the program was started by the maker's launcher (switch "/R:" with
// the value "DJQ") the change is refused with a message; otherwise the
// selection sequence runs for "kob", "Kobix", the program version and the
// version code "100". Either way MAGA is then set from SETTAFLAGMAGA (when
// that function is registered).
#pragma once

#include "platform/lang/runtime.h"

namespace kob::company {

class SelectionEntry {
 public:
  static constexpr const char* kLauncher = "DJQ";
  static constexpr const char* kRefusal = "Cambio azienda/anno consentito\xA7solo dal menu di QDJ";

  static void run(Runtime& rt);
};

}  // namespace kob::company
