// DELMVPNM: the removal of a warehouse document, as one write. For a goods
// invoice whose rows came from delivery notes, the question whether the
// notes are to be restored: Yes moves each such row back into its note and
// gives every note a head row (its goods total + VAT on the invoice head's
// side) and its VAT row; No removes the notes' transport data with the
// invoice. The document's own transport data and rows go in either case.
// Transport data (`trs`, keyed by type + number) still named by a live row
// the removal leaves (another document of that type and number, an invoice
// row taken from that note) stay.
#pragma once

#include "books/common/outcome.h"
#include "books/journal/edit_rows.h"
#include "platform/lang/runtime.h"
#include "vorlan/data/document.h"

namespace kob::warehouse {

inline constexpr const char* kRestoreNotesQuestion = "Confermi il ripristino delle bolle/ordini da cui deriva?";

class WarehouseRemoval {
 public:
  // The document of `key` (its head found by type and number); a frozen
  // month refuses with "Documento congelato".
  static common::Outcome remove(Runtime& rt, const journal::DocumentKey& key, const common::Confirm& confirm);
  // The same removal added to `doc` and not written, for a deletion that
  // writes it with the document's journal rows; nothing is added when the
  // document has no head row in `mag`; a frozen month refuses as above.
  static common::Outcome addChanges(Runtime& rt, const journal::DocumentKey& key, const common::Confirm& confirm,
                                    data::Document& doc);
};

}  // namespace kob::warehouse
