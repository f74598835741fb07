// LinkPlanner: what saving an invoice does to the documents linked to it
// (linked_documents.h), planned before the write:
//   reverse charge (a purchase): the VR and P documents written for a new
//     link with the next numbers of their types, written again with their
//     numbers (the stored ones removed) while the link stays, removed when
//     the purchase no longer needs them; a missing linked VR is written
//     again only when `regenerate` says yes; nothing without the automatic
//     accounts 034 and 035 (the message says so);
//   split payment (a sale): the P document written with the next number,
//     written again with its number, or removed;
// and the note for the user, the head description of the purchase, the
// numbers of the documents written. The numbers are planned outside the
// write's locks: the journal's gateway refuses the write when another
// workstation took one meanwhile.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "books/common/outcome.h"
#include "books/invoices/invoice_model.h"
#include "books/invoices/invoice_rows.h"
#include "books/invoices/linked_documents.h"
#include "platform/lang/runtime.h"

namespace kob::invoices {

struct LinkPlan {
  std::vector<GeneratedDocument> write;
  std::vector<uint32_t> remove;
  std::optional<std::string> headDescr;  // new purchase head description
  std::string message;
  std::string vr, p;
};

class LinkPlanner {
 public:
  static LinkPlan plan(Runtime& rt, const InvoiceHeader& h, const InvoiceRowSet& s, const common::Confirm& regenerate);
};

}  // namespace kob::invoices
