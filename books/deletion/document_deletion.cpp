// Deleting a journal document with the documents and register entries
// derived from it.
#include "books/deletion/document_deletion.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "books/common/journal_row.h"
#include "books/deletion/register_files.h"
#include "books/einvoice/fel_register.h"
#include "books/journal/document_removal.h"
#include "books/journal/month_freeze.h"
#include "books/journal/numbering.h"
#include "books/journal/save_lock.h"
#include "platform/core/text.h"
#include "platform/lang/named_call.h"
#include "platform/lang/variables.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::deletion {

using common::MovField;
using common::RowLetter;

namespace {

constexpr char kLinkMark = '\xA0';
constexpr int kByReference = 5;

struct Doc {
  Date date;
  std::string type, number;
  std::string key() const { return date.dtos() + type + number; }
  std::string reference() const { return type + number + date.dtos(); }
  std::string name() const { return type + " " + number + " del " + date.format("dd/mm/yyyy"); }
  bool operator<(const Doc& o) const { return key() < o.key(); }
};

std::string rowKey(dbf::WorkArea& mov) {
  return mov.value(MovField::kDate).asDate().dtos() + mov.text(MovField::kType) + mov.text(MovField::kNumber);
}
Doc docOf(dbf::WorkArea& mov) {
  return {mov.value(MovField::kDate).asDate(), mov.text(MovField::kType), mov.text(MovField::kNumber)};
}
std::string referenceOf(dbf::WorkArea& mov) {
  return mov.text(MovField::kRefType) + mov.text(MovField::kRefNumber) + mov.value(MovField::kRefDate).asDate().dtos();
}

// The records of a document, by order 1.
std::vector<uint32_t> rowsOf(dbf::WorkArea& mov, const Doc& d) {
  std::vector<uint32_t> out;
  mov.setOrder(journal::Numbering::kByDate);
  for (mov.seek(Value::text(d.key()), true, false); !mov.eof() && rowKey(mov) == d.key(); mov.skip(1))
    out.push_back(mov.recno());
  return out;
}

// The documents with a row that refers to `d` (order mov5).
std::vector<Doc> referring(dbf::WorkArea& mov, const Doc& d) {
  std::set<Doc> found;
  mov.setOrder(kByReference);
  const std::string ref = d.reference();
  for (mov.seek(Value::text(ref), true, false); !mov.eof() && referenceOf(mov) == ref; mov.skip(1))
    if (rowKey(mov) != d.key()) found.insert(docOf(mov));
  return {found.begin(), found.end()};
}

// The items a document's rows refer to, other than those in `removed`.
std::vector<std::string> otherItems(dbf::WorkArea& mov, const Doc& d, const std::set<std::string>& removed) {
  std::vector<std::string> out;
  for (uint32_t r : rowsOf(mov, d)) {
    mov.goTo(r);
    const Date ref = mov.value(MovField::kRefDate).asDate();
    const common::RowLetter letter = common::rowLetterAt(mov);
    if (ref.empty() || letter == RowLetter::Withholding || letter == RowLetter::Description ||
        letter == RowLetter::ReservedH)
      continue;
    if (removed.count(referenceOf(mov))) continue;
    const std::string name =
        mov.text(MovField::kRefType) + " " + mov.text(MovField::kRefNumber) + " del " + ref.format("dd/mm/yyyy");
    if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
  }
  return out;
}

// The VR number a purchase's head description names after "VR" and the mark.
std::string linkedVr(const std::string& descr) {
  const size_t at = descr.find(std::string("VR") + kLinkMark);
  if (at == std::string::npos || descr.size() < at + 9) return {};
  return descr.substr(at + 3, 6);
}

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
  return a->seek(Value::text(key), false, false) && a->found() ? a->recno() : 0;
}

class Deletion {
 public:
  explicit Deletion(Runtime& rt) : rt_(rt) {}

  bool run() {
    doc_ = {rt_.service<Variables>().value("MDATA").asDate(), padRight(rt_.service<Variables>().text("MTDOC"), 2),
            padRight(rt_.service<Variables>().text("MNDOC"), 6)};
    const std::string cls = rt_.service<Variables>().text("MCLASDOC");
    const bool purchase = cls == "A", sale = cls == "V";
    data::TableVisit mov(rt_, "mov");
    if (!mov) return false;
    const std::vector<uint32_t> own = rowsOf(*mov, doc_);
    if (own.empty()) return false;
    mov->goTo(own.front());
    const std::string descr = mov->text(MovField::kDescr);
    const bool generated = descr.find(kLinkMark) != std::string::npos && (doc_.type == "VR" || cls == "P");
    if (rt_.service<Variables>().logical("MDOCGELATO") || generated || journal::MonthFreeze::frozen(rt_, doc_.date.month())) {
      forms::msgStop(rt_, "Documento congelato");
      return false;
    }
    if (!forms::msgNoYes(rt_, "Confermi la cancellazione del documento\n" + doc_.name())) return true;

    dbf::WorkArea* all = table(rt_, "all");
    if (!all) return refuse("Archivio degli allegati non aperto.");
    const uint32_t attachment = recordWithKey(rt_, "all", 1, "P" + doc_.type + doc_.number);
    if (attachment) {
      data::TableVisit a(rt_, "all");
      a->goTo(attachment);
      const std::string text = "Esiste il documento\n" + std::string(trimRight(a->text("DESCR"))) + "." +
                               std::string(trimRight(a->text("TIPOFILE"))) +
                               "\nallegato a questa registrazione\nConfermi la cancellazione dell'allegato?\n\n"
                               "(si consiglia di salvarlo prima di cancellare la registrazione)";
      if (!forms::msgNoYes(rt_, text)) return false;
    }

    std::vector<Doc> remove{doc_};
    const std::vector<Doc> derived = referring(*mov, doc_);
    if (!derived.empty()) {
      if (!forms::msgNoYes(rt_, "Esistono documenti derivati ( pagamenti, ecc. )\nConfermi la cancellazione di tutti i documenti?"))
        return false;
      remove.insert(remove.end(), derived.begin(), derived.end());
    }
    if (purchase) {
      const std::string vr = linkedVr(descr);
      if (!vr.empty()) {
        linked_ = true;
        const Doc vrDoc{doc_.date, "VR", vr};
        for (const Doc& p : referring(*mov, vrDoc))
          if (p.type == "P ") add(remove, p);
        add(remove, vrDoc);
      }
    }
    if (std::string why = blocked(*mov, remove); !why.empty()) return refuse(why);

    uint32_t felRecord = 0, boeRecord = 0;
    if (purchase || sale) {
      if (!table(rt_, "fel")) return refuse("Registro delle fatture elettroniche non aperto.");
      felRecord = einvoice::FelRegister::recordOf(rt_, cls, doc_.type, doc_.number);
      if (felRecord && sale && storedReceipt(felRecord)) felRecord = 0;
      if (table(rt_, "boe")) {
        boeRecord = recordWithKey(rt_, "boe", 2, "O" + doc_.type + doc_.number);
        if (!boeRecord) boeRecord = recordWithKey(rt_, "boe", 2, "D" + doc_.type + doc_.number);
      }
    }

    journal::SaveLock lock(rt_);
    if (common::Outcome taken = lock.take(); !taken.ok()) return refuse(taken.message);
    // The files go back first and come back out when the removal fails, so
    // that a document stays with its register entry and its files.
    RegisterFiles::Changes putBack;
    if ((felRecord && !restore("fel", felRecord, RegisterFiles::restoreInvoice, putBack)) ||
        (boeRecord && !restore("boe", boeRecord, RegisterFiles::restoreOrder, putBack))) {
      (void)RegisterFiles::undo(rt_, putBack);
      return false;
    }

    data::Document change;
    for (const Doc& d : remove)
      for (uint32_t r : rowsOf(*mov, d)) journal::DocumentRemoval::addRemoval(change, "mov", r);
    if (felRecord) change.erase("fel", felRecord);
    if (boeRecord) change.erase("boe", boeRecord);
    if (attachment) change.erase("all", attachment);
    const data::WriteOutcome out = data::DocumentWriter(rt_).write(change);
    if (!out.ok()) {
      (void)RegisterFiles::undo(rt_, putBack);
      return refuse(data::writerReason(out.message));
    }
    if (linked_)
      forms::msgInfo(rt_, "Sono stati automaticamente eliminati\ni documenti VR e P collegati al documento eliminato");
    return true;
  }

 private:
  bool refuse(const std::string& why) {
    forms::msgStop(rt_, "Documento non cancellato: " + why, "ERRORE");
    return false;
  }

  static void add(std::vector<Doc>& list, const Doc& d) {
    if (std::find_if(list.begin(), list.end(), [&](const Doc& r) { return r.key() == d.key(); }) == list.end())
      list.push_back(d);
  }

  // Why the documents cannot all be removed; "" when they can.
  std::string blocked(dbf::WorkArea& mov, const std::vector<Doc>& remove) {
    std::set<std::string> removed;
    for (const Doc& d : remove) removed.insert(d.reference());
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
    return v.isText() && !trimRight(v.textCopy()).empty();
  }

  bool restore(const char* alias, uint32_t record, bool (*put)(Runtime&, RegisterFiles::Changes*),
               RegisterFiles::Changes& done) {
    {
      data::TableVisit a(rt_, alias, data::TableVisit::Keep::selection);
      a->goTo(record);
    }
    return put(rt_, &done);
  }

  Runtime& rt_;
  Doc doc_;
  bool linked_ = false;
};

}  // namespace

bool DocumentDeletion::run(Runtime& rt) { return Deletion(rt).run(); }

}  // namespace kob::deletion
