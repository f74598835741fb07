// RegisterOrder: the rows one side of the accrual VAT register prints, as
// an order in memory on the journal's area: the side's class, its head
// rows ("A") and VAT rows (its letter), dated in the period, of the chosen
// register's document types, in the journal's first order (date, type,
// number, row letter). The print then moves only over its own rows. The
// one walk over the records that builds it also notes the suspended sales
// (CODCDR "VSOSP ") of the year up to the period's end, which the sales
// register needs before it prints. The order goes with the area; drop()
// frees its memory once the area is closed.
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
  struct Side {
    char cls = ' ', vatLetter = ' ';
    Date first, last;
    std::string wantedRegister;  // blank: every register
    bool noteSuspended = false;
  };
  // Builds the order on `mov` and makes it the controlling order, on its
  // first row; the suspended sales' record numbers into `suspended`.
  // False, with the error raised, when it could not be built.
  static bool build(Runtime& rt, dbf::WorkArea& mov, const Side& side, std::vector<uint32_t>* suspended = nullptr);
  // Frees the order's memory (after its area was closed).
  static void drop(Runtime& rt);
};

}  // namespace kob::vat
