// Writing an invoice with its generated documents.
#include "books/invoices/invoice_save.h"

#include <algorithm>
#include <optional>

#include "books/common/journal_row.h"
#include "books/common/pending_rows.h"
#include "books/common/outcome_box.h"
#include "books/invoices/invoice_rows.h"
#include "books/invoices/linked_documents.h"
#include "books/invoices/invoice_posting.h"
#include "books/invoices/link_plan.h"
#include "books/invoices/posting_undo.h"
#include "books/invoices/received_register.h"
#include "books/journal/journal_gateway.h"
#include "books/journal/vat_grid.h"
#include "books/journal/analytic_protocol.h"
#include "books/journal/document_types.h"
#include "platform/core/cents.h"
#include "platform/core/text.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/message/wait_window.h"

namespace kob::invoices {

using common::MovField;
using common::RowLetter;

namespace {

constexpr const char* kNotSaved = "Documento non memorizzato.";

// The head description: the link text of the generated documents, the
// stored one while a link stays as it was, else the typed one without
// no-break spaces.
std::string headDescription(const InvoiceHeader& h, const LinkPlan& links) {
  if (links.headDescr) return *links.headDescr;
  if (h.exists && !h.sale() && h.storedDescr.find(kLinkMark) != std::string::npos) return h.storedDescr;
  std::string d = h.descr;
  for (char& c : d)
    if (c == kLinkMark) c = ' ';
  return d;
}

// The stored B rows of an invoice saved again take its new B row, or go
// when it no longer has a withholding; a caller that does not know the row
// of a withholding leaves them as they are.
void takeStoredWithholding(Runtime& rt, InvoiceHeader& h) {
  if (!h.exists || (h.withholding != "N" && h.withholdingRow.empty())) return;
  std::optional<StoredDocument> stored = LinkedDocuments::find(rt, h.key.type, h.key.number);
  if (!stored) return;
  data::TableVisit mov(rt, "mov");
  for (uint32_t rec : stored->records) {
    if (rec == h.headRecord || !mov->goTo(rec) || common::rowLetterAt(*mov) != RowLetter::Withholding) continue;
    if (std::find(h.records.begin(), h.records.end(), rec) == h.records.end()) h.records.push_back(rec);
  }
}

// The VAT-analysis rows as the analytic protocol counters read them.
std::vector<journal::EditRow> analysisRows(const std::vector<VatLine>& lines) {
  std::vector<journal::EditRow> out;
  for (const VatLine& l : lines) {
    journal::EditRow r;
    r.kind = l.kind;
    r.code = l.code;
    r.sub = l.sub;
    r.protocol = l.protocol;
    out.push_back(r);
  }
  return out;
}

// A refusal of the save: nothing was written.
SaveResult refusedAs(const common::Outcome& out) {
  SaveResult r;
  static_cast<common::Outcome&>(r) = out;
  return r;
}
SaveResult refused(const std::string& why, const char* title = common::kErrorTitle) {
  return refusedAs(common::Outcome::refused(why, title));
}

// A failure of the writes as the user is to read it: its first line, then
// what became of the rows already written.
SaveResult writeFailed(const std::string& failure, const std::string& undone, bool removed) {
  std::string why = failure.substr(0, failure.find('\n'));
  if (removed) why += "\nLe righe gi\xE0 scritte sono state annullate.";
  if (!undone.empty()) why += "\n" + undone;
  return refused(why);
}

// A save that did not go through: MPAGATO cleared, so that no payment is
// proposed for it, and the user's text ends with the document not saved.
SaveResult notSaved(Runtime& rt, SaveResult result) {
  rt.service<Variables>().assign("MPAGATO", Value::logical(false));
  if (!result.error) result.endWith(kNotSaved);
  return result;
}

// The register entry of a purchase from a received file, written in the
// same write as the purchase: the purchase is not saved without it.
SaveResult prepareEntry(Runtime& rt, const InvoiceHeader& h, const ReceivedFile& file,
                        std::optional<ReceivedRegister::Entry>& entry) {
  SaveResult r;
  if (!file.present() || h.sale()) return r;
  ReceivedRegister::Entry e;
  r.registered = ReceivedRegister::open(rt);
  if (r.registered.ok()) r.registered = ReceivedRegister::prepare(rt, h.key.type, h.key.number, file, e);
  if (r.registered.ok()) {
    entry = std::move(e);
    return r;
  }
  static_cast<common::Outcome&>(r) =
      common::Outcome::refused("La fattura non pu\xF2 essere iscritta nel registro delle fatture elettroniche.");
  return r;
}

// The invoice, its linked documents, its payments' withholding copies and
// the register entry of a received file, posted as one write.
SaveResult writeInvoice(Runtime& rt, const InvoiceHeader& header, const std::vector<VatLine>& lines,
                        const ReceivedFile& file, const common::Confirm& regenerate, dbf::WorkArea* mov) {
  InvoiceHeader h = header;
  takeStoredWithholding(rt, h);
  int64_t sum = 0;
  for (const VatLine& l : lines) sum += Cents::of(l.taxable).count() + Cents::of(l.vat).count();
  if (Cents::of(h.total).count() == 0) h.total = Cents::whole(sum).amount();
  if (Cents::of(h.total).count() != sum) return refused(journal::VatGrid::totalsError(Cents::of(h.total).count(), sum));
  const std::string vatAccount = journal::DocumentTypes::autoAccount(rt, h.sale() ? "005" : "003", false);
  const std::string ndAccount = journal::DocumentTypes::autoAccount(rt, "025", false);
  InvoiceRowSet set = InvoiceRows::build(h, lines, vatAccount, ndAccount);
  std::optional<ReceivedRegister::Entry> entry;
  if (SaveResult prepared = prepareEntry(rt, h, file, entry); !prepared.ok()) return prepared;
  const LinkPlan links = LinkPlanner::plan(rt, h, set, regenerate);
  set.rows.front().descr = headDescription(h, links);
  const std::vector<journal::EditRow> analysis = analysisRows(lines);

  InvoicePosting write(rt, h, set, links, entry, analysis);
  PostingUndo undo;
  undo.watch(write.posting());
  journal::PostResult posted;
  const common::Outcome out = journal::JournalGateway::post(rt, write.posting(), &posted);
  if (!out.ok() && undo.reachedWrites()) {
    bool removed = false;
    const std::string undone = undo.undo(rt, write.posting(), removed);
    return writeFailed(out.message, undone, removed);
  }
  if (!out.ok()) return refusedAs(write.refusal(out));
  common::PendingRows& goods = rt.service<common::PendingRows>();
  if (goods.pendingFor(h.key.text())) goods.clear();
  journal::AnalyticProtocol::rememberLastCode(rt, analysis);
  SaveResult result;
  // The invoice is the posting's first document and its head row its
  // first change: rewritten first, or added first.
  result.head = h.exists ? h.headRecord : (posted.recnos.empty() ? 0 : posted.recnos.front());
  mov->goTo(result.head);
  result.counter = mov->value(MovField::kCounter);
  result.vr = links.vr;
  result.p = links.p;
  result.message = links.message;
  if (entry) result.registered = ReceivedRegister::filed(rt, *entry);
  return result;
}

}  // namespace

SaveResult InvoiceSave::save(Runtime& rt, const InvoiceHeader& header, const std::vector<VatLine>& lines,
                             const ReceivedFile& file, const common::Confirm& regenerate) {
  dbf::WorkArea* mov = data::openArea(rt, "mov");
  if (!mov) return refused(std::string("Archivio dei movimenti non aperto.\n\n") + kNotSaved);
  if (lines.empty()) return notSaved(rt, refused("Il documento non ha righe IVA.", common::kWarningTitle));
  SaveResult result;
  {
    forms::WaitWindow wait(rt, "Attendere prego \xA7 memorizzazione in corso ");
    result = writeInvoice(rt, header, lines, file, regenerate, mov);
  }
  if (!result.ok()) return notSaved(rt, result);
  return result;
}

SaveResult InvoiceSave::saveOnScreen(Runtime& rt, const InvoiceHeader& header, const std::vector<VatLine>& lines,
                                     const ReceivedFile& file) {
  const SaveResult r = save(rt, header, lines, file, common::askYesNo(rt));
  // Why the register entry could not be made comes before the refusal of
  // the save; after a save, what became of the files comes after its note.
  if (!r.ok()) common::tell(rt, r.registered);
  common::tell(rt, r);
  if (r.ok()) common::tell(rt, r.registered);
  return r;
}

}  // namespace kob::invoices
