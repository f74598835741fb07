// RegisterOrder: the rows the accrual VAT registers print, read through the
// journal's own first order (date, type, number, row letter) scoped to the
// period's dates: purchases (class "A": head rows "A" and VAT rows "I") and
// sales (class "V": head rows "A" and VAT rows "J") of the chosen register's
// document types, each side kept by a filter on the area, so that it prints
// in the journal's order. No order is built for a run. A walk over the
// year's rows up to the period's end notes the suspended sales (CODCDR
// "VSOSP "), which the sales register needs before it prints.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/date.h"
#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::vat {

class RegisterOrder {
 public:
  struct Period {
    Date first, last;
    std::string wantedRegister;  // blank: every register
  };
  // Makes the journal's first order controlling on `mov` (unscoped) and notes the
  // suspended sales' record numbers of the year up to the period's end
  // into `suspended`. False, with the error raised, when the journal has
  // no such order.
  static bool build(Runtime& rt, dbf::WorkArea& mov, const Period& period, std::vector<uint32_t>& suspended);
  // Keeps the rows of one side ('A' or 'V') of the period and register and
  // goes to its first row.
  static void side(Runtime& rt, dbf::WorkArea& mov, const Period& period, char cls);
  // Takes the scope and filter off `mov`.
  static void clear(dbf::WorkArea& mov);
};

}  // namespace kob::vat
