// DemoYearEnd: the demo company's previous year, prepared as the tool
// prepares any year (the company, its parties, a month of journal
// documents, invoices and payments), then its result posted, every month
// frozen and the year closed; the year itself then opened from that
// closing. Everything goes through the program's own year-end routines. A
// previous year closed already and a year opened already are left as they
// are.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/lang/runtime.h"

namespace kob::demodata {

class DemoYearEnd {
 public:
  // `report` gets one line per step (Italian). False when a step failed.
  static bool add(Runtime& rt, std::string_view year, std::vector<std::string>& report);
};

}  // namespace kob::demodata
