// MovementStats: STATMOV, the key F6 of the settings form ("Statistica
// Movimenti"). Counts the journal's documents (their rows with row letter
// "A": purchase invoices of class "A", sales invoices of class "V", the
// others), every journal row and, when the company's warehouse rows table
// exists in the company folder, every warehouse row; deleted records are not
// counted. A wait window shows meanwhile; the counts are then shown in a
// text-mode box.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/lang/runtime.h"

namespace kob::company {

struct MovementCounts {
  uint64_t purchases = 0;
  uint64_t sales = 0;
  uint64_t others = 0;
  uint64_t rows = 0;
  uint64_t warehouseRows = 0;
};

class MovementStats {
 public:
  // The counts; nothing when the journal cannot be opened. Tables that were
  // not open before are closed again.
  static std::optional<MovementCounts> count(Runtime& rt);
  // The text of the box, lines separated by "§".
  static std::string report(Runtime& rt, const MovementCounts& c);
  // STATMOV: counts and shows; false.
  static bool show(Runtime& rt);
};

}  // namespace kob::company
