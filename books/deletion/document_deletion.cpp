// Deleting a journal document with the documents and register entries
// derived from it, as one posting through the journal's gateway.
#include "books/deletion/document_deletion.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "books/common/journal_row.h"
#include "books/deletion/register_files.h"
#include "books/einvoice/fel_register.h"
#include "books/journal/journal_gateway.h"
#include "books/journal/month_freeze.h"
#include "books/warehouse/warehouse_removal.h"
#include "platform/core/text.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"

namespace kob::deletion {
namespace {

// The refusal of the deletion, its reason named.
common::Outcome refuse(const std::string& why) { return common::Outcome::refused("Documento non cancellato: " + why); }
// A question answered No: nothing happened and nothing is to be told.
common::Outcome declined() { return common::Outcome::refused(""); }

// An area already open is returned as it is. Otherwise the table is opened with netAprFile, the
// area number that was current before is selected again, and the area is looked up once more. The
// caller's current area is left where it was, and the result is null when the table still cannot
// be found open.
dbf::WorkArea* table(Runtime& rt, const char* alias) {
  if (dbf::WorkArea* a = data::openArea(rt, alias)) return a;
  auto& areas = rt.service<dbf::WorkAreas>();
  const int keep = areas.currentNumber();
  data::netAprFile(rt, alias);
  areas.select(keep);
  return data::openArea(rt, alias);
}

// The record of `alias` in order `order` with exactly `key`; 0 when none.
uint32_t recordWithKey(Runtime& rt, const char* alias, int order, const std::string& key) {
  data::TableVisit a(rt, alias);
  if (!a) return 0;
  a->setOrder(order);
  // Only a seek that succeeds and reports found gives a record number; a miss or a failed seek
  // gives 0, which every caller reads as no record.
  return a->seek(Value::text(key), false, false) && a->found() ? a->recno() : 0;
}

// The head description of a stored document; nothing when it has no rows.
std::optional<std::string> headDescription(dbf::WorkArea& mov, const Doc& d) {
  const std::vector<uint32_t> own = rowsOf(mov, d);
  if (own.empty()) return std::nullopt;
  // The first of the document's own rows from rowsOf is read as its head, so the description
  // returned is that row's.
  mov.goTo(own.front());
  return common::journalRecordOf(mov).descr;
}

// One deletion: run gathers every document and record to remove, asking the questions on the way,
// then writes them all as one Posting. linked_ records whether reverse-charge documents were
// added, for the closing note.
class Deletion {
 public:
  Deletion(Runtime& rt, const DeletionRequest& r) : rt_(rt), r_(r), doc_(r.doc) {}

  common::Outcome run(const common::Confirm& confirm) {
    data::TableVisit mov(rt_, "mov");
    // Without `mov`, or without rows for the document, there is nothing to delete and nothing to
    // tell, so the outcome is the silent refusal.
    if (!mov) return declined();
    const std::optional<std::string> descr = headDescription(*mov, doc_);
    if (!descr) return declined();
    if (!table(rt_, "all")) return refuse("Archivio degli allegati non aperto.");
    // The attachment key is "P" + type + number in order 1. With a request from editing(), type
    // "FA" and number "12" give "PFA12    ", the number padded to six. Answering No to its
    // question stops the run before any change.
    const uint32_t attachment = recordWithKey(rt_, "all", 1, "P" + doc_.type + doc_.number);
    if (attachment && !confirm(attachmentQuestion(attachment))) return declined();

    // The edited document stays at index 0. blocked() checks from index 1, so only the derived and
    // linked documents are tested.
    std::vector<Doc> remove{doc_};
    const std::vector<Doc> derived = referring(*mov, doc_);
    if (!derived.empty()) {
      if (!confirm("Esistono documenti derivati ( pagamenti, ecc. )\nConfermi la cancellazione di tutti i documenti?"))
        return declined();
      remove.insert(remove.end(), derived.begin(), derived.end());
    }
    // Only class "A" can pull in reverse-charge documents.
    if (r_.cls == "A") addReverseCharge(*mov, *descr, remove);
    if (std::string why = blocked(*mov, remove); !why.empty()) return refuse(why);

    uint32_t felRecord = 0, boeRecord = 0;
    if (r_.cls == "A" || r_.cls == "V") {
      if (!table(rt_, "fel")) return refuse("Registro delle fatture elettroniche non aperto.");
      felRecord = einvoice::FelRegister::recordOf(rt_, r_.cls, doc_.type, doc_.number);
      // A sale keeps its e-invoice register entry when a receipt is stored in RICINV; a purchase's
      // entry, when found, goes with it.
      if (felRecord && r_.cls == "V" && storedReceipt(felRecord)) felRecord = 0;
      if (table(rt_, "boe")) {
        // The e-order register is searched in order 2 with "O" and then "D" before type and
        // number, and the first found is removed. Unlike fel, a boe table that cannot be opened
        // does not refuse; it only leaves boeRecord at 0.
        boeRecord = recordWithKey(rt_, "boe", 2, "O" + doc_.type + doc_.number);
        if (!boeRecord) boeRecord = recordWithKey(rt_, "boe", 2, "D" + doc_.type + doc_.number);
      }
    }

    journal::Posting posting;
    posting.options = r_.options;
    // Each document to remove becomes one entry of the posting, in the same order as remove, with
    // its rows from rowsOf.
    for (const Doc& d : remove) {
      posting.documents.emplace_back();
      posting.documents.back().removed = rowsOf(*mov, d);
    }
    // A refusal from the warehouse ends the run before the posting, so nothing is written.
    if (r_.cls == "A" || r_.cls == "V")
      if (common::Outcome goods = warehouseRows(confirm, posting.others); !goods.ok()) return goods;
    // The register and attachment records are erased inside the same posting, so they go only if
    // the rows go.
    if (felRecord) posting.others.erase("fel", felRecord);
    if (boeRecord) posting.others.erase("boe", boeRecord);
    if (attachment) posting.others.erase("all", attachment);
    return post(posting, felRecord, boeRecord);
  }

 private:
  std::string attachmentQuestion(uint32_t attachment) {
    data::TableVisit a(rt_, "all");
    a->goTo(attachment);
    // The attachment is named by its right-trimmed DESCR and TIPOFILE, joined by a dot.
    return "Esiste il documento\n" + std::string(trimRight(a->text("DESCR"))) + "." +
           std::string(trimRight(a->text("TIPOFILE"))) +
           "\nallegato a questa registrazione\nConfermi la cancellazione dell'allegato?\n\n"
           "(si consiglia di salvarlo prima di cancellare la registrazione)";
  }

  // The invoice's rows in `mag` and its transport data go with it, whether
  // the warehouse is kept or not; only with the warehouse kept are the
  // delivery notes it came from offered back.
  common::Outcome warehouseRows(const common::Confirm& confirm, data::Document& others) {
    if (!table(rt_, "mag") || !table(rt_, "trs")) return refuse("Archivi del magazzino non aperti.");
    // MAGA decides only whether the user is asked about the delivery notes. Without it,
    // noNotesBack answers No to any such question, while the rows and transport data are still
    // changed.
    const bool warehouseKept = rt_.service<Variables>().logical("MAGA");
    const common::Confirm noNotesBack = [](const std::string&) { return false; };
    // The class is passed as its first character, or a blank when the class is empty.
    const journal::DocumentKey key{doc_.date, doc_.type, doc_.number, r_.cls.empty() ? ' ' : r_.cls[0]};
    const common::Outcome out =
        warehouse::WarehouseRemoval::addChanges(rt_, key, warehouseKept ? confirm : noNotesBack, others);
    return out.ok() ? out : refuse(out.message);
  }

  // A purchase's "VR" named in its head description and the "P" documents
  // that refer to it.
  void addReverseCharge(dbf::WorkArea& mov, const std::string& descr, std::vector<Doc>& remove) {
    // An empty result means no linked VR, and nothing is added.
    const std::string vr = linkedVr(descr);
    if (vr.empty()) return;
    linked_ = true;
    // The VR document is taken with the purchase's own date.
    const Doc vrDoc{doc_.date, "VR", vr};
    // Only referring documents of type "P " (P padded to two) are added. add() skips any already
    // listed, so a payment that also refers to the purchase appears once.
    for (const Doc& p : referring(mov, vrDoc))
      if (p.type == "P ") add(remove, p);
    add(remove, vrDoc);
  }

  static void add(std::vector<Doc>& list, const Doc& d) {
    // Duplicates are judged by key(), and the first occurrence keeps its place.
    if (std::find_if(list.begin(), list.end(), [&](const Doc& r) { return r.key() == d.key(); }) == list.end())
      list.push_back(d);
  }

  // Why the documents cannot all be removed; "" when they can.
  std::string blocked(dbf::WorkArea& mov, const std::vector<Doc>& remove) {
    std::set<std::string> removed;
    // These are the references of everything being removed. A derived document whose other items
    // all fall in this set does not block.
    for (const Doc& d : remove) removed.insert(d.reference());
    // Index 0, the edited document, is checked by check() on the screen's path. Each other
    // document is tested for a frozen month and for settling items outside the removed set, and
    // the first that fails gives the reason.
    for (size_t i = 1; i < remove.size(); ++i) {
      const Doc& d = remove[i];
      if (journal::MonthFreeze::frozen(rt_, d.date.month()))
        return "il documento derivato " + d.name() + " cade in un mese congelato.";
      const std::vector<std::string> others = otherItems(mov, d, removed);
      if (!others.empty()) {
        std::string list;
        for (const std::string& o : others) list += "\n" + o;
        return "il documento derivato " + d.name() + " salda anche:" + list +
               "\nModificarlo prima di cancellare questo documento.";
      }
    }
    return {};
  }

  bool storedReceipt(uint32_t record) {
    data::TableVisit fel(rt_, "fel");
    fel->goTo(record);
    const Value v = fel->value("RICINV");
    // A receipt counts as stored when RICINV is text that is not blank once trimmed on the right.
    return v.isText() && !trimRight(v.textCopy()).empty();
  }

  // The posting written; the register's files go back under the locks,
  // last of the checks, so that a document stays with its register entry
  // and its files whatever stops the write.
  common::Outcome post(journal::Posting& posting, uint32_t felRecord, uint32_t boeRecord) {
    RegisterFiles::Changes putBack;
    std::optional<common::Outcome> files;
    // The files are put back as one of the posting's checks, so they are moved or written only
    // when the gateway runs its checks under the locks. `files` keeps that outcome, so its own
    // reason can be told instead of the gateway's message.
    posting.checks.push_back([&](Runtime&) -> std::string {
      files = putBackFiles(felRecord, boeRecord, putBack);
      return files->ok() ? std::string() : std::string("file del registro non rimessi");
    });
    const common::Outcome out = journal::JournalGateway::post(rt_, posting);
    if (out.ok()) {
      if (linked_)
        return common::Outcome::done("Sono stati automaticamente eliminati\ni documenti VR e P collegati al documento eliminato");
      return common::Outcome::done();
    }
    // When the files step failed, its own outcome is returned; otherwise the gateway's message
    // becomes the refusal. Either way, whatever was put back is taken back. A take-back failure is
    // appended, or returned alone when the refusal has no message.
    common::Outcome refused = files && !files->ok() ? *files : refuse(out.message);
    if (const common::Outcome back = RegisterFiles::takeBack(rt_, putBack); !back.ok()) {
      if (refused.message.empty()) return back;
      refused.endWith(back.message);
    }
    return refused;
  }

  common::Outcome putBackFiles(uint32_t felRecord, uint32_t boeRecord, RegisterFiles::Changes& done) {
    if (felRecord)
      if (common::Outcome out = putBack("fel", felRecord, RegisterFiles::putBackInvoice, done); !out.ok()) return out;
    // The fel files go first, and a failure there stops before the boe files. What was already
    // done stays in `done` for the take-back.
    if (boeRecord) return putBack("boe", boeRecord, RegisterFiles::putBackOrder, done);
    return common::Outcome::done();
  }

  common::Outcome putBack(const char* alias, uint32_t record,
                          common::Outcome (*put)(Runtime&, RegisterFiles::Changes&), RegisterFiles::Changes& done) {
    {
      // The put-back functions read the table's current record, so the record is reached first in
      // its own scope, which ends the visit before put runs.
      data::TableVisit a(rt_, alias, data::TableVisit::Keep::selection);
      a->goTo(record);
    }
    return put(rt_, done);
  }

  Runtime& rt_;
  // Held by reference: the request must outlive the Deletion, which remove() builds and runs
  // within one call.
  const DeletionRequest& r_;
  const Doc doc_;
  bool linked_ = false;
};

}  // namespace

DeletionRequest DocumentDeletion::editing(Runtime& rt) {
  Variables& v = rt.service<Variables>();
  DeletionRequest r;
  // The type is padded to 2 characters and the number to 6; for example type "P" becomes "P ", the
  // form addReverseCharge compares with.
  r.doc = {v.value("MDATA").asDate(), padRight(v.text("MTDOC"), 2), padRight(v.text("MNDOC"), 6)};
  r.cls = v.text("MCLASDOC");
  r.readOnly = v.logical("MDOCGELATO");
  return r;
}

common::Outcome DocumentDeletion::check(Runtime& rt, const DeletionRequest& request) {
  data::TableVisit mov(rt, "mov");
  if (!mov) return declined();
  const std::optional<std::string> descr = headDescription(*mov, request.doc);
  if (!descr) return declined();
  // A document counts as generated when its head description contains kLinkMark and it is a VR or
  // of class P.
  const bool generated =
      descr->find(kLinkMark) != std::string::npos && (request.doc.type == "VR" || request.cls == "P");
  // Read-only, generated and frozen-month documents all get the same warning refusal.
  if (request.readOnly || generated || journal::MonthFreeze::frozen(rt, request.doc.date.month()))
    return common::Outcome::refused("Documento congelato", common::kWarningTitle);
  return common::Outcome::done();
}

common::Outcome DocumentDeletion::remove(Runtime& rt, const DeletionRequest& request, const common::Confirm& confirm) {
  // A fresh Deletion is built for each call, so linked_ starts false every time.
  return Deletion(rt, request).run(confirm);
}

}  // namespace kob::deletion
