// RegisterOrder: the rows the accrual VAT registers print, as an order in
// memory on the journal's area: purchases (class "A": head rows "A" and
// VAT rows "I") and sales (class "V": head rows "A" and VAT rows "J")
// dated in the period, of the chosen register's document types. Its key
// is the class before the journal's first order (date, type, number, row
// letter), so that each side, scoped to its class, prints in the journal's
// order and moves only over its own rows. The one walk over the records
// that builds it also notes the suspended sales (CODCDR "VSOSP ") of the
// year up to the period's end, which the sales register needs before it
// prints. The order goes with the area; drop() frees its memory once the
// area is closed.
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
  // Builds the order on `mov` and makes it the controlling order; the
  // suspended sales' record numbers into `suspended`. False, with the
  // error raised, when it could not be built.
  static bool build(Runtime& rt, dbf::WorkArea& mov, const Period& period, std::vector<uint32_t>& suspended);
  // Scopes the order to one class ('A' or 'V') and goes to its first row.
  static void side(dbf::WorkArea& mov, char cls);
  // Frees the order's memory (after its area was closed).
  static void drop(Runtime& rt);
};

}  // namespace kob::vat
