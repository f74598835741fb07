// The posting of an invoice's save.
#include "books/invoices/invoice_posting.h"

#include "books/common/pending_rows.h"
#include "books/invoices/duplicate_check.h"
#include "books/invoices/payment_withholding.h"
#include "books/journal/analytic_protocol.h"
#include "books/journal/journal_save.h"
#include "books/journal/numbering.h"
#include "platform/core/text.h"
#include "vorlan/master/master_record.h"

namespace kob::invoices {
namespace {

constexpr const char* kChangedSinceRead = "Il documento \xE8 stato modificato da un altro utente dopo la lettura.";

// The row as written: the document's identity and the user, the
// description cut to the field.
common::JournalRecord asWritten(const journal::DocumentKey& key, common::JournalRecord m, const std::string& user) {
  // Date, type, class and number always come from the key, whatever the row carried.
  m.date = key.date;
  m.type = key.type;
  m.cls = key.cls;
  m.number = key.number;
  // Descriptions longer than 40 characters are cut to 40. Shorter ones pass unchanged.
  m.descr = m.descr.substr(0, 40);
  m.user = user;
  return m;
}

// A refusal under the locks, worded as a refused write words it.
std::string notRecorded(const std::string& why) { return "Documento non registrato: " + why + "."; }

// The head row of type + number in the year, for the duplicate test of a new invoice.
std::string takenBy(Runtime& rt, const journal::DocumentKey& key) {
  std::optional<Date> d = journal::Numbering::storedDate(rt, key.type, key.number);
  // An empty string is the check's "no refusal". It is returned when no stored document has this
  // type and number.
  if (!d) return "";
  return "Il numero " + key.number + " del tipo " + key.type + " \xE8 gi\xE0 usato dal documento del " +
         d->format("dd/mm/yyyy") + ".";
}

// The invoice's own document.
journal::PostedDocument invoiceDocument(const InvoiceHeader& h, const InvoiceRowSet& set, const std::string& user) {
  journal::PostedDocument d;
  const std::vector<common::JournalRecord>& rows = set.rows;
  // A stored invoice rewrites its head record under the counter read when it was opened. A new one
  // adds its head row.
  if (h.exists) {
    d.head.emplace(h.headRecord, h.counter);
    d.rewritten.emplace_back(h.headRecord, asWritten(h.key, rows.front(), user));
  } else {
    d.added.push_back(asWritten(h.key, rows.front(), user));
  }
  // Row i (from 1) goes into records[i-1]. For example, with 4 rows and 2 records, rows 1 and 2
  // rewrite records 0 and 1, and row 3 is added.
  for (size_t i = 1; i < rows.size(); ++i) {
    if (i - 1 < h.records.size()) d.rewritten.emplace_back(h.records[i - 1], asWritten(h.key, rows[i], user));
    else d.added.push_back(asWritten(h.key, rows[i], user));
  }
  // Records beyond the rows after the head are removed. With 2 rows and 4 records, records 1 to 3
  // are removed. Rows must not be empty, because rows.front() is taken above.
  for (size_t i = rows.size() - 1; i < h.records.size(); ++i) d.removed.push_back(h.records[i]);
  return d;
}

// The documents the link plan removes and writes.
void addLinks(const LinkPlan& links, const std::string& user, journal::Posting& posting) {
  // The records the plan removes form one document of their own, holding nothing but removals.
  if (!links.remove.empty()) {
    journal::PostedDocument gone;
    gone.removed = links.remove;
    posting.documents.push_back(std::move(gone));
  }
  // Each generated document is added whole, its rows written under its own key.
  for (const GeneratedDocument& g : links.write) {
    journal::PostedDocument d;
    for (const common::JournalRecord& r : g.rows) d.added.push_back(asWritten(g.key, r, user));
    posting.documents.push_back(std::move(d));
  }
}

// The rows a goods invoice's warehouse part adds to the write.
void addGoodsRows(const common::PendingRows& goods, data::Document& others) {
  for (const data::RowChange& c : goods.rows.rows()) {
    switch (c.action) {
      case data::RowAction::Append: others.append(c.alias, c.fields); break;
      case data::RowAction::Delete: others.erase(c.alias, c.recno); break;
      case data::RowAction::Replace:
        // A Replace change with an update applies that update. Otherwise the change's fields
        // replace the record.
        if (c.update) others.update(c.alias, c.recno, c.update);
        else others.replace(c.alias, c.recno, c.fields);
        break;
    }
  }
}

}  // namespace

InvoicePosting::InvoicePosting(Runtime& rt, const InvoiceHeader& h, const InvoiceRowSet& set, const LinkPlan& links,
                               const std::optional<ReceivedRegister::Entry>& entry,
                               const std::vector<journal::EditRow>& analysis)
    : h_(h) {
  const std::string user = journal::JournalSave::user(rt);
  // The invoice comes first in the documents, followed by the linked ones and the payments'
  // withholding copies.
  posting_.documents.push_back(invoiceDocument(h_, set, user));
  addLinks(links, user, posting_);
  // The payments are touched only when the header carries a B row.
  if (!h_.withholdingRow.empty())
    PaymentWithholding::addUpdates(rt, h_, asWritten(h_.key, h_.withholdingRow.front(), user), posting_);
  if (entry) posting_.others.append("fel", entry->fields);
  journal::AnalyticProtocol::addUpdates(rt, analysis, posting_.others);
  const common::PendingRows& goods = rt.service<common::PendingRows>();
  // The warehouse rows are added only when the pending rows belong to this document's key.
  if (goods.pendingFor(h_.key.text())) addGoodsRows(goods, posting_.others);
  addChecks(rt, entry);
}

void InvoicePosting::addChecks(Runtime& rt, const std::optional<ReceivedRegister::Entry>& entry) {
  const InvoiceHeader& h = h_;
  // The lambdas capture h, a reference to the member h_. They therefore stay valid only while this
  // object stays where it was built.
  if (!h.exists) posting_.checks.push_back(own([&h](Runtime& r) { return takenBy(r, h.key); }));
  if (!h.sale() && !trimmed(h.supplierNumber).empty())
    posting_.checks.push_back(own([&h](Runtime& r) -> std::string {
      std::optional<std::string> doc =
          DuplicateCheck::holder(r, h.partyCode, h.supplierNumber, h.supplierDate, h.exists ? h.headRecord : 0);
      if (!doc) return "";
      return "La fattura n\xB0 " + trimmed(h.supplierNumber) + " \xE8 gi\xE0 registrata in contabilit\xE0.\n\nDocumento: " + *doc;
    }));
  if (entry) {
    // The check keeps its own copy of type, number and protocol, so it does not depend on the
    // caller's entry after the constructor returns.
    ReceivedRegister::Entry key;  // what the check reads of the entry
    key.type = entry->type;
    key.number = entry->number;
    key.protocol = entry->protocol;
    posting_.checks.push_back(own([key](Runtime& r) { return ReceivedRegister::stillFree(r, key); }));
  }
  const common::PendingRows& goods = rt.service<common::PendingRows>();
  if (goods.pendingFor(h.key.text()))
    for (const data::DocumentWriter::Check& check : goods.checks) posting_.checks.push_back(own(check));
}

data::DocumentWriter::Check InvoicePosting::own(data::DocumentWriter::Check check) {
  // The wrapper hands the check's answer to the gateway unchanged. A non-empty answer is also
  // remembered in own_ for refusal().
  return [this, check = std::move(check)](Runtime& rt) {
    std::string why = check(rt);
    if (!why.empty()) own_ = why;
    return why;
  };
}

common::Outcome InvoicePosting::refusal(const common::Outcome& out) const {
  // A refusal by one of the save's own checks is reported first, even when the gateway's outcome
  // carries a title.
  if (!own_.empty()) return common::Outcome::refused(notRecorded(own_));
  // The gateway's "changed" title, which follows a counter mismatch, is reworded with the save's
  // own message.
  if (out.title == master::kChangedTitle) return common::Outcome::refused(notRecorded(kChangedSinceRead));
  return common::Outcome::refused(out.message, out.title);
}

}  // namespace kob::invoices
