// DocumentList: the list of documents of F2 in the first three fields of
// "ricmov" (LKPDOCPN), a list over the head rows of the class's table, 10
// rows high, starting at the key typed:
// - by date (the date field, or no usable type): order 1, head rows only,
//   from date + type + number;
// - else order 3 limited to the type, from type + number (+ date for the
//   plain and warehouse-row classes).
// Sales show the e-invoice status (STATUSFELV: " " + sending receipt kind,
// "G " when none, + " " + outcome) and are drawn in the alternate colours
// when the exchange system rejected them ("NS"); purchases the date
// (dd/mm) and number of the exchange system (STATUSFELA). Both read the
// register `fel` by class + type + number of the current head row.
#pragma once

#include <optional>
#include <string>

#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::journal {

struct ListedDocument {
  std::string type, number;
  Date date;
};

class DocumentList {
 public:
  // The list; the document chosen, nothing when it was left.
  static std::optional<ListedDocument> choose(Runtime& rt, char cls, bool byDate, const ListedDocument& typed);
  // The status texts of the current head row of `mov`.
  static std::string salesStatus(Runtime& rt);
  static std::string purchaseStatus(Runtime& rt);
  // Registers STATUSFELV, STATUSFELA and the list's own line and colour
  // functions.
  static void registerFunctions(Runtime& rt);
};

}  // namespace kob::journal
