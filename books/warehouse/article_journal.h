// Journal documents with article rows (class I), kept in `mag`: the grid
// "rigmovm" over `tmag` with PREPDOCPNM as its preparation step, the F10
// check TABCTRLPNM (the document must balance to the cent) and the save
// MEMMOVPNM: the first row with letter "A", description rows "D", the
// others "R", amounts on their side, written through the all-or-nothing
// writer in place of the stored records.
#pragma once

#include "books/common/outcome.h"
#include "books/warehouse/warehouse_save.h"
#include "platform/lang/runtime.h"

namespace kob::warehouse {

class ArticleJournal {
 public:
  // PREPDOCPNM at the start: the stored document or the template into
  // `tmag`, MSTRREC and the totals.
  static bool start(Runtime& rt);
  // PREPDOCPNM at the end: the empty rows dropped, then the save.
  static bool finish(Runtime& rt);
  // TABCTRLPNM.
  static bool confirm(Runtime& rt);
  // MEMMOVPNM: whether the document was written; after a refusal for a
  // change made elsewhere ACCESSNUM follows the stored head, so that the
  // next save goes over it.
  static common::Outcome save(Runtime& rt);
  // The changes of the save of a class I document.
  static void addChanges(const WarehouseWrite& w, data::Document& doc);
  // GSTPNOTA's grid for a class I document.
  static void edit(Runtime& rt);
};

}  // namespace kob::warehouse
