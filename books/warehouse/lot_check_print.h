// The lot check print: the article rows that count in stock, by article,
// lot and date, through the layout "ctrllot" on the device the user
// chooses, for every article or one, every warehouse or one; and the
// layout's functions: whether the current row of `mag` is one the print
// takes, and its quantity signed by the direction it moves stock.
#pragma once

#include <string>

#include "books/common/outcome.h"
#include "platform/lang/runtime.h"

namespace kob::warehouse {

inline constexpr const char* kNoLotRows = "Non trovati movimenti per le selezioni effettuate";

class LotCheckPrint {
 public:
  // `article` and `warehouse` blank: all. Over the open `mag`, `lot`, `art`
  // and `tabe`; `mag` is put back where it stood. Refused with kNoLotRows
  // when no row qualifies; a print left or failing says so itself.
  static common::Outcome run(Runtime& rt, const std::string& article, const std::string& warehouse);
  // Registers KOB_RIGALOTTO(warehouse) and KOB_QTALOTTO().
  static void registerFunctions(Runtime& rt);
};

}  // namespace kob::warehouse
