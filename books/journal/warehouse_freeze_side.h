// The warehouse side of the month freeze, for a company that keeps a
// warehouse (MAGA): the warehouse tables opened with the progressives, the
// month's warehouse progressives removed when the month is opened, and
// frozen (through the stock module's lent function) when it is frozen, as
// one unit with the accounting side: a warehouse freeze that fails takes
// the month's accounting progressives away again and leaves it open.
#pragma once

#include <string>
#include <string_view>

#include "platform/lang/runtime.h"

namespace kob::journal {

class WarehouseFreezeSide {
 public:
  // Whether the company keeps a warehouse.
  static bool active(Runtime& rt);
  // The tables the freezing screen opens besides its own ("" without a warehouse).
  static std::string tables(Runtime& rt);
  // After `prg` of the month was frozen: the warehouse month; false (the
  // failure told, `prg` of the month removed, CONG "N") when it failed.
  static bool freeze(Runtime& rt, std::string_view month);
  // The warehouse progressives of the month removed (told when it fails).
  static void open(Runtime& rt, std::string_view month);
};

}  // namespace kob::journal
