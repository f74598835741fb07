// PilotDemo: prepares the data root of the application object for a first
// run or a demonstration: the pilot company "999" of a year, the demo company
// "demo.001" ("AZIENDA DIMOSTRATIVA") copied from it, and the municipalities
// table of the common folder. What exists already is left as it is, so that
// preparing a root twice changes nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/lang/runtime.h"

namespace kob::company {

class PilotDemo {
 public:
  static constexpr const char* kCode = "001";
  static constexpr const char* kName = "demo";
  static constexpr const char* kCompanyName = "AZIENDA DIMOSTRATIVA";

  // Prepares `year`; `report` gets one line per step (Italian). False at the
  // first step that fails, whose line says why.
  static bool prepare(Runtime& rt, std::string_view year, std::vector<std::string>& report);
};

}  // namespace kob::company
