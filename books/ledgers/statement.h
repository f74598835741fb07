// The statement of account of a customer, supplier or account: its open
// items up to a date, each followed by the payments that settle it, written
// into the work table `scd` (head rows with RIGA "*"). An item's key is its
// document (the referenced one for an opening row L) + the party, the key
// of the journal's order by reference (mov5) under which its payments stand.
#pragma once

#include <optional>
#include <string>

#include "books/common/outcome.h"
#include "platform/core/date.h"
#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::ledgers {

struct StatementRequest {
  std::string kind;  // "G", "C" or "F"
  std::string code;  // 6 characters
  Date to;           // items dated after it are left out
  bool openOnly = false;
};

// RIFPARTITA: the item key of the row where `row` stands (23 characters).
std::string itemKeyOf(dbf::WorkArea& row);

// GETPARTITE: copies the row of `from` into `target` as a head (RIGA "*"),
// then every row of `mov` (order by reference) under its key, opening rows
// L left out. `mov`'s order and record are put back.
bool copyItem(dbf::WorkArea& from, dbf::WorkArea& mov, dbf::WorkArea& target);

// Whether the row of `mos` opens an item of the party `kind` up to `to`.
bool opensItem(dbf::WorkArea& mos, const std::string& kind, Date to);

// ECONTO: empties `scd` and writes the statement into it over the open
// tables `mov` and `mos`; fails when a table is missing or refuses a write.
common::Outcome fillStatement(Runtime& rt, const StatementRequest& r);

// GETRIFDOCFORN: "Rif. " + the supplier's document type, number and date of
// the document `key` (causal + number + date as yyyymmdd) from its head
// row; "" when there is none. `mov`'s order and record are put back.
std::string supplierDocReference(dbf::WorkArea& mov, const std::string& key);

// The supplier's own document (type + number, date) of the document `key`
// as above; nothing when the head row is not there.
struct SupplierDocument {
  std::string number;  // CDOCUM + NDOCUM
  Date date;
};
std::optional<SupplierDocument> supplierDocument(dbf::WorkArea& mov, const std::string& key);

}  // namespace kob::ledgers
