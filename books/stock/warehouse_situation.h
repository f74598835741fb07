// The situation of one warehouse (PROGSEQMN, PROGSEQMND): the article rows
// of `mag` of a period, of a warehouse number and of the document types of
// a warehouse type when given, totalled per article (`mrn`) or per article
// and party (`mrd`). A row counts when its class is one of A, V, C, S, I,
// O, Q and its letter is not B, D, H, L or P; rows of type "RI" are the
// opening stock; quantities go in for classes A and C, out for V and S,
// and for the other classes in when the row has a debit, else out.
// Writes go straight to the work table (opened exclusively); shows nothing.
#pragma once

#include <map>
#include <string>

#include "books/stock/stock_sums.h"
#include "platform/core/date.h"
#include "platform/dbf/work_area.h"

namespace kob::stock {

struct WarehouseFilter {
  std::string warehouse;  // blank: every warehouse
  char type = ' ';        // warehouse type of the document types; blank: any
  Date from, to;
  std::string article;    // blank: every article
};

class WarehouseSituation {
 public:
  // Totals per article + party ("" as party when `byParty` is false).
  static std::map<PartyKey, StockAmounts> read(dbf::WorkArea& mag, WarehouseTypes& types, const WarehouseFilter& f,
                                               bool byParty);
  // The work table emptied and written: `mrn` (kind "M" + article) or
  // `mrd` (article + party).
  static bool write(dbf::WorkArea& table, const std::map<PartyKey, StockAmounts>& sums, bool byParty);
};

}  // namespace kob::stock
