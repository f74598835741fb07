// InvoicePosting: the posting an invoice's save hands to the journal's
// gateway, and the gateway's refusal worded as the save words it.
//   documents: the invoice (a new one added whole; a stored one rewritten
//     into its records in order under the head's counter read when it was
//     opened, further rows added, records left over removed), the linked
//     documents the plan removes, those it writes (new: their numbers are
//     checked under the locks), the payments whose withholding copies take
//     the invoice's B row (payment_withholding.h);
//   others: the register entry of a received file, the analytic protocol
//     counters, the warehouse rows of a goods invoice;
//   checks of the save's own: a new invoice's type + number not in the
//     year, a purchase's supplier number not registered, the register
//     entry still free, the warehouse part's checks.
// Every row is written with the document's identity and the user, its
// description cut to the field. The object stays where it was built: its
// checks refer to it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "books/common/outcome.h"
#include "books/invoices/invoice_model.h"
#include "books/invoices/invoice_rows.h"
#include "books/invoices/link_plan.h"
#include "books/invoices/received_register.h"
#include "books/journal/edit_rows.h"
#include "books/journal/journal_gateway.h"
#include "platform/lang/runtime.h"

namespace kob::invoices {

class InvoicePosting {
 public:
  InvoicePosting(Runtime& rt, const InvoiceHeader& h, const InvoiceRowSet& set, const LinkPlan& links,
                 const std::optional<ReceivedRegister::Entry>& entry, const std::vector<journal::EditRow>& analysis);
  InvoicePosting(const InvoicePosting&) = delete;
  InvoicePosting& operator=(const InvoicePosting&) = delete;

  journal::Posting& posting() { return posting_; }
  // A refusal of the gateway as the save words it: its own checks' and a
  // document changed since it was read as "Documento non registrato: ...",
  // the gateway's others as it says them.
  common::Outcome refusal(const common::Outcome& out) const;

 private:
  void addChecks(Runtime& rt, const std::optional<ReceivedRegister::Entry>& entry);
  data::DocumentWriter::Check own(data::DocumentWriter::Check check);

  const InvoiceHeader h_;
  journal::Posting posting_;
  std::string own_;  // the refusal of a check of the save's own
};

}  // namespace kob::invoices
