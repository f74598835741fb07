// Writing an invoice with its generated documents.
#include "books/invoices/invoice_save.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "books/common/journal_row.h"
#include "books/common/pending_rows.h"
#include "books/common/outcome_box.h"
#include "books/einvoice/fel_register.h"
#include "books/einvoice/stored_memo.h"
#include "books/einvoice/work_folders.h"
#include "books/invoices/duplicate_check.h"
#include "books/invoices/invoice_rows.h"
#include "books/invoices/linked_documents.h"
#include "books/invoices/payment_withholding.h"
#include "books/invoices/posting_undo.h"
#include "books/invoices/received_register.h"
#include "books/journal/journal_gateway.h"
#include "books/invoices/vat_grid.h"
#include "books/journal/analytic_protocol.h"
#include "books/journal/balance.h"
#include "books/journal/document_types.h"
#include "books/journal/journal_save.h"
#include "books/journal/numbering.h"
#include "books/masterdata/code_records.h"
#include "books/masterdata/codes_writer.h"
#include "platform/core/cents.h"
#include "platform/core/number.h"
#include "platform/core/text.h"
#include "platform/files/filesystem.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/master/master_record.h"
#include "vorlan/forms/message/message.h"

namespace kob::invoices {

using common::MovField;
using common::RowLetter;

namespace {

constexpr const char* kNotSaved = "Documento non memorizzato.";
constexpr const char* kChangedMeanwhile = "Il documento \xE8 stato modificato da un altro utente dopo la lettura.";
constexpr const char* kMissingAccounts =
    "La fattura \xE8 soggetta a reverse charge,\nma non sono stati indicati i relativi\nconti automatici\n\n"
    "Impossibile procedere con la generazione del documento VR.";

// The row as written: the document's identity and the user, the
// description cut to the field.
common::JournalRecord written(const journal::DocumentKey& key, common::JournalRecord m, const std::string& user) {
  m.date = key.date;
  m.type = key.type;
  m.cls = key.cls;
  m.number = key.number;
  m.descr = m.descr.substr(0, 40);
  m.user = user;
  return m;
}

// The document type "VR" of the generated sales, created when missing.
bool ensureVrType(Runtime& rt) {
  if (masterdata::findCode(rt, "C", "VR ")) return true;
  masterdata::CodeWriter writer(rt);
  if (!writer.begin()) return false;
  return writer.write("C", "VR ", true, [](masterdata::CodeRecord& r) {
    r.descr = padRight("Reverse charge art.17,c.5-9,DPR 633/1972", masterdata::kDescrWidth);
    r.filler = padRight("V1       AG", masterdata::kFillerWidth);
  });
}

// What the save does to the documents linked to the invoice.
struct LinkPlan {
  std::vector<GeneratedDocument> write;
  std::vector<uint32_t> remove;
  std::optional<std::string> headDescr;  // new purchase head description
  std::string message;
  std::string vr, p;
};

class Planner {
 public:
  Planner(Runtime& rt, const InvoiceHeader& h, const InvoiceRowSet& s, const common::Confirm& regenerate)
      : rt_(rt), h_(h), s_(s), regenerate_(regenerate) {}

  LinkPlan plan() {
    if (!h_.sale()) reverseCharge();
    else splitPayment();
    return plan_;
  }

 private:
  std::optional<StoredDocument> linkedVr(const std::string& vr) {
    std::optional<StoredDocument> d = LinkedDocuments::find(rt_, "VR", vr);
    if (d && d->headDescr.find(LinkedDocuments::reverseChargeSourceText(h_)) == std::string::npos) return std::nullopt;
    return d;
  }
  std::optional<StoredDocument> linkedRcP(const std::string& vr) {
    return LinkedDocuments::referring(rt_, "VR", vr, LinkedDocuments::reverseChargeText(vr));
  }

  void reverseCharge() {
    const std::string vr = h_.exists ? LinkedDocuments::vrNumberOf(h_.storedDescr) : std::string();
    const bool linked = !vr.empty();
    if (!s_.reverseCharge) {
      if (!linked) return;
      std::optional<StoredDocument> p = linkedRcP(vr);
      std::optional<StoredDocument> v = linkedVr(vr);
      if (p) plan_.remove.insert(plan_.remove.end(), p->records.begin(), p->records.end());
      if (v) plan_.remove.insert(plan_.remove.end(), v->records.begin(), v->records.end());
      plan_.headDescr = "";
      plan_.message = "Sono stati automaticamente eliminati\ni documenti VR " + vr + " e P  " +
                      (p ? p->key.number : std::string()) +
                      "\npoich\xE9, in seguito alle variazioni, il documento\nnon \xE8 pi\xF9 assoggettato al reverse charge";
      return;
    }
    const std::string a034 = journal::DocumentTypes::autoAccount(rt_, "034", false);
    const std::string a035 = journal::DocumentTypes::autoAccount(rt_, "035", false);
    const std::string a005 = journal::DocumentTypes::autoAccount(rt_, "005", false);
    if (trimRight(a034).empty() || trimRight(a035).empty()) {
      plan_.message = kMissingAccounts;
      return;
    }
    if (!linked && h_.exists && h_.hadReverseCharge) return;
    if (!ensureVrType(rt_)) return;
    std::string vrNumber, pNumber;
    if (linked) {
      std::optional<StoredDocument> p = linkedRcP(vr);
      if (p) {
        plan_.remove.insert(plan_.remove.end(), p->records.begin(), p->records.end());
        pNumber = p->key.number;
      } else {
        pNumber = journal::Numbering::next(rt_, "P ", h_.key.date);
      }
      std::optional<StoredDocument> v = linkedVr(vr);
      if (v) {
        plan_.remove.insert(plan_.remove.end(), v->records.begin(), v->records.end());
      } else if (!regenerate_ || !regenerate_("Non \xE8 stato trovato il documento VR " + vr +
                                              " associato.\n\nSi desidera rigenerarlo?")) {
        plan_.remove.clear();
        return;
      }
      vrNumber = vr;
    } else {
      pNumber = journal::Numbering::next(rt_, "P ", h_.key.date);
      vrNumber = journal::Numbering::next(rt_, "VR", h_.key.date);
    }
    plan_.write.push_back(LinkedDocuments::reverseChargeVr(h_, s_, vrNumber, a034, a035, a005));
    plan_.write.push_back(LinkedDocuments::reverseChargeP(h_, s_, vrNumber, pNumber, a034, a035));
    plan_.headDescr = LinkedDocuments::reverseChargeText(vrNumber);
    plan_.vr = vrNumber;
    plan_.p = pNumber;
    plan_.message = std::string("Sono stati automaticamente ") + (linked ? "aggiornati" : "emessi") +
                    "\ni documenti VR " + vrNumber + " e P  " + pNumber +
                    "\nin quanto il documento corrente \xE8 assoggettato al\nreverse charge";
  }

  void splitPayment() {
    std::optional<StoredDocument> old;
    if (h_.exists && h_.hadSplitPayment)
      old = LinkedDocuments::referring(rt_, h_.key.type, h_.key.number, LinkedDocuments::splitPaymentText(h_));
    if (!s_.splitPayment) {
      if (!old) return;
      plan_.remove = old->records;
      plan_.message = "E' stato automaticamente eliminato\nil documento P  " + old->key.number +
                      "\npoich\xE9, in seguito alle variazioni, il documento\nnon \xE8 pi\xF9 assoggettato allo split payment";
      return;
    }
    if (h_.exists && h_.hadSplitPayment && !old) return;
    std::string pNumber;
    if (old) {
      plan_.remove = old->records;
      pNumber = old->key.number;
    } else {
      pNumber = journal::Numbering::next(rt_, "P ", h_.key.date);
    }
    const std::string a005 = journal::DocumentTypes::autoAccount(rt_, "005", false);
    plan_.write.push_back(LinkedDocuments::splitPaymentP(h_, s_, pNumber, a005));
    plan_.p = pNumber;
    plan_.message = std::string("E' stato automaticamente ") + (old ? "aggiornato" : "emesso") +
                    "\nil documento P  " + pNumber +
                    "\nin quanto il documento corrente \xE8 assoggettato allo\nsplit payment";
  }

  Runtime& rt_;
  const InvoiceHeader& h_;
  const InvoiceRowSet& s_;
  const common::Confirm& regenerate_;
  LinkPlan plan_;
};

// The head row of type + number in the year, for the duplicate test of a new invoice.
std::string takenBy(Runtime& rt, const journal::DocumentKey& key) {
  std::optional<Date> d = journal::Numbering::storedDate(rt, key.type, key.number);
  if (!d) return "";
  return "Il numero " + key.number + " del tipo " + key.type + " \xE8 gi\xE0 usato dal documento del " +
         d->format("dd/mm/yyyy") + ".";
}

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

// A refusal under the locks, worded as a refused write words it.
std::string notRecorded(const std::string& why) { return "Documento non registrato: " + why + "."; }

// A refusal of the save: nothing was written.
SaveResult refused(const std::string& why, const char* title = common::kErrorTitle) {
  SaveResult r;
  static_cast<common::Outcome&>(r) = common::Outcome::refused(why, title);
  return r;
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

// The register entry of a purchase from a received file, written first in
// the same document as the purchase: the purchase is not saved without it.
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

// A check of the save's own, whose refusal the save words itself.
data::DocumentWriter::Check ownCheck(std::string& refusal, data::DocumentWriter::Check check) {
  return [&refusal, check = std::move(check)](Runtime& rt) {
    std::string why = check(rt);
    if (!why.empty()) refusal = why;
    return why;
  };
}

// The rows of other tables and the checks a goods invoice's warehouse part
// adds to the write.
void addGoods(const common::PendingRows& goods, journal::Posting& posting, std::string& refusal) {
  for (const data::RowChange& c : goods.rows.rows()) {
    switch (c.action) {
      case data::RowAction::Append: posting.others.append(c.alias, c.fields); break;
      case data::RowAction::Delete: posting.others.erase(c.alias, c.recno); break;
      case data::RowAction::Replace:
        if (c.update) posting.others.update(c.alias, c.recno, c.update);
        else posting.others.replace(c.alias, c.recno, c.fields);
        break;
    }
  }
  for (const data::DocumentWriter::Check& check : goods.checks) posting.checks.push_back(ownCheck(refusal, check));
}

// The invoice's own document: a new one added whole; a stored one rewritten
// into its records in order (its head read with its counter), further rows
// added, records left over removed.
journal::PostedDocument invoiceDocument(const InvoiceHeader& h, const InvoiceRowSet& set, const std::string& user) {
  journal::PostedDocument d;
  const std::vector<common::JournalRecord>& rows = set.rows;
  if (h.exists) {
    d.head.emplace(h.headRecord, h.counter);
    d.rewritten.emplace_back(h.headRecord, written(h.key, rows.front(), user));
  } else {
    d.added.push_back(written(h.key, rows.front(), user));
  }
  for (size_t i = 1; i < rows.size(); ++i) {
    if (i - 1 < h.records.size()) d.rewritten.emplace_back(h.records[i - 1], written(h.key, rows[i], user));
    else d.added.push_back(written(h.key, rows[i], user));
  }
  for (size_t i = rows.size() - 1; i < h.records.size(); ++i) d.removed.push_back(h.records[i]);
  return d;
}

// The documents the link plan removes and writes.
void addLinks(const LinkPlan& links, const std::string& user, journal::Posting& posting) {
  if (!links.remove.empty()) {
    journal::PostedDocument gone;
    gone.removed = links.remove;
    posting.documents.push_back(std::move(gone));
  }
  for (const GeneratedDocument& g : links.write) {
    journal::PostedDocument d;
    for (const common::JournalRecord& r : g.rows) d.added.push_back(written(g.key, r, user));
    posting.documents.push_back(std::move(d));
  }
}

// The gateway's refusal as the save words it: its own checks' and a
// document changed since it was read as they always read; the others as
// the gateway says them.
SaveResult postRefused(const common::Outcome& out, const std::string& own) {
  if (!own.empty()) return refused(notRecorded(own));
  if (out.title == master::kChangedTitle) return refused(notRecorded(kChangedMeanwhile));
  return refused(out.message);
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
  if (Cents::of(h.total).count() != sum) return refused(VatGrid::totalsError(Cents::of(h.total).count(), sum));
  const std::string vatAccount = journal::DocumentTypes::autoAccount(rt, h.sale() ? "005" : "003", false);
  const std::string ndAccount = journal::DocumentTypes::autoAccount(rt, "025", false);
  InvoiceRowSet set = InvoiceRows::build(h, lines, vatAccount, ndAccount);
  std::optional<ReceivedRegister::Entry> entry;
  if (SaveResult prepared = prepareEntry(rt, h, file, entry); !prepared.ok()) return prepared;
  LinkPlan links = Planner(rt, h, set, regenerate).plan();
  set.rows.front().descr = headDescription(h, links);

  const std::string user = journal::JournalSave::user(rt);
  journal::Posting posting;
  std::string own;  // the refusal of a check of the save's own
  posting.documents.push_back(invoiceDocument(h, set, user));
  addLinks(links, user, posting);
  if (!h.withholdingRow.empty())
    PaymentWithholding::addUpdates(rt, h, written(h.key, h.withholdingRow.front(), user), posting);
  if (entry) {
    posting.others.append("fel", entry->fields);
    const ReceivedRegister::Entry& e = *entry;
    posting.checks.push_back(ownCheck(own, [&e](Runtime& r) { return ReceivedRegister::stillFree(r, e); }));
  }
  const std::vector<journal::EditRow> analysis = analysisRows(lines);
  journal::AnalyticProtocol::addUpdates(rt, analysis, posting.others);
  if (!h.exists) posting.checks.push_back(ownCheck(own, [&h](Runtime& r) { return takenBy(r, h.key); }));
  if (!h.sale() && !trimmed(h.supplierNumber).empty())
    posting.checks.push_back(ownCheck(own, [&h](Runtime& r) -> std::string {
      std::optional<std::string> doc =
          DuplicateCheck::holder(r, h.partyCode, h.supplierNumber, h.supplierDate, h.exists ? h.headRecord : 0);
      if (!doc) return "";
      return "La fattura n\xB0 " + trimmed(h.supplierNumber) + " \xE8 gi\xE0 registrata in contabilit\xE0.\n\nDocumento: " + *doc;
    }));
  // The warehouse rows of a goods invoice go in the same write.
  common::PendingRows& goods = rt.service<common::PendingRows>();
  if (goods.pendingFor(h.key.text())) addGoods(goods, posting, own);
  PostingUndo undo;
  undo.watch(posting);

  journal::PostResult posted;
  const common::Outcome out = journal::JournalGateway::post(rt, posting, &posted);
  if (!out.ok() && undo.reachedWrites()) {
    bool removed = false;
    const std::string undone = undo.undo(rt, posting, removed);
    return writeFailed(out.message, undone, removed);
  }
  if (!out.ok()) return postRefused(out, own);
  if (goods.pendingFor(h.key.text())) goods.clear();
  SaveResult result;
  journal::AnalyticProtocol::rememberLastCode(rt, analysis);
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
  auto wait = forms::showMessage(rt, "Attendere prego \xA7 memorizzazione in corso ");
  SaveResult result = writeInvoice(rt, header, lines, file, regenerate, mov);
  if (wait) wait->close(rt);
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
