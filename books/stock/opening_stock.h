// The opening stock of the year (M_PRG23) from the previous year's closing
// valuation: one class I document of type "RI" dated 1 January, one row
// per article with a closing quantity valued at its FIFO value, or with
// lots managed one row per lot of the article (valued at the lot's share
// of the FIFO value, 0 when the closing quantity is 0 or below the lot's),
// and the head row on automatic account 012 with the total. The old "RI"
// rows are replaced in one write only after both questions are answered
// yes; a No, or a failure, leaves them as they were.
#pragma once

#include <string>
#include <vector>

#include "books/common/outcome.h"
#include "platform/core/cents.h"
#include "platform/core/date.h"
#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::stock {

struct OpeningLine {
  std::string article, lot;
  double qty = 0;
  Cents value;
  Date expiry;  // of the lot
};

class OpeningStock {
 public:
  static constexpr const char* kDeleteQuestion =
      "Confermi la cancellazione dei movimenti\xA7" "di rilevazione delle rimanenze\xA7nell'esercizio corrente?";
  static constexpr const char* kCreateQuestion =
      "Confermi la generazione dei movimenti\xA7" "di rilevazione delle rimanenze\xA7nell'esercizio corrente?";

  // The lines from the previous year's `mrt` and, with lots, its `lot`.
  static std::vector<OpeningLine> lines(dbf::WorkArea& oldMrt, dbf::WorkArea* oldLot);
  // Whether the previous year's `mrs` holds a situation of the whole year.
  static bool wholeYear(dbf::WorkArea& oldMrs, int year);
  // The "RI" rows of `mag` (open, with `tabe` and, with lots, `lot`)
  // replaced by the lines, dated 1 January of `year`.
  static common::Outcome replace(Runtime& rt, const std::vector<OpeningLine>& lines, int year, bool lots,
                                 const common::Confirm& confirm);
};

}  // namespace kob::stock
