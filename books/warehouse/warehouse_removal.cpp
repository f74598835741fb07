// The removal of a warehouse document and of what goes with it, as one write.
#include "books/warehouse/warehouse_removal.h"

#include <map>
#include <set>

#include "books/common/journal_row.h"
#include "books/journal/document_removal.h"
#include "books/journal/document_types.h"
#include "books/journal/month_freeze.h"
#include "books/journal/save_lock.h"
#include "books/warehouse/document_read.h"
#include "books/warehouse/mag_edit.h"
#include "books/warehouse/mag_orders.h"
#include "books/warehouse/stock.h"
#include "books/warehouse/warehouse_types.h"
#include "platform/core/cents.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"

namespace kob::warehouse {
namespace {

using F = common::MovField;

// A delivery note that goods rows of the removed invoice name. Its amounts are the sums of those
// rows, made by collectNotes, and its destination is the one on the first such row.
struct Note {
  DocRef ref;
  Cents credit, debit, vat;
  std::string destination;
};

// One row of the document in `mag`, as readRows stores it: its record, its row letter, the note it
// was taken from (empty when none), its amounts, and its SUB field as the destination.
struct StoredRow {
  uint32_t recno = 0;
  std::string letter;
  DocRef note;
  Cents debit, credit, vat;
  std::string destination;
};

Value money(Cents c) { return Value::number(c.amount(), 12, 2); }

// Every field of the current record but the change counter, by name.
data::FieldValues copyOf(dbf::WorkArea& a) {
  // The change counter is left out, so each note head built from this copy in addNoteHead does not
  // carry the invoice's counter.
  data::FieldValues out;
  for (const dbf::FieldDef& f : a.table().layout().fields())
    if (f.name != F::kCounter) out.emplace_back(f.name, a.value(f.name));
  return out;
}

// Replaces the value of `name` where it already occurs, keeping the field order; a name not
// present is appended at the end.
void set(data::FieldValues& fields, const std::string& name, Value v) {
  for (auto& [n, value] : fields)
    if (n == name) {
      value = std::move(v);
      return;
    }
  fields.emplace_back(name, std::move(v));
}

// The `trs` record of type padded to 2 plus number padded to 6 (type "B", number "12" seeks "B 12
// "); 0 when `trs` is not open or the key is missing.
uint32_t transportRecord(Runtime& rt, const std::string& type, const std::string& number) {
  data::TableVisit trs(rt, "trs");
  if (!trs) return 0;
  trs->setOrder(1);
  if (!trs->seek(Value::text(padRight(type, 2) + padRight(number, 6)), false, false) || !trs->found()) return 0;
  return trs->recno();
}

// Each instance serves one key: plan fills rows_, notes_ and headFields_ as it reads, so running
// plan twice on one instance would add the rows again.
class Removal {
 public:
  Removal(Runtime& rt, const journal::DocumentKey& key) : rt_(rt), key_(key) {}

  common::Outcome run(const common::Confirm& confirm) {
    data::Document doc;
    // A refusal, or a key with no head row (doc stays empty), returns before the save lock is
    // taken, so nothing is locked for a document that is not there.
    if (common::Outcome planned = plan(confirm, doc); !planned.ok() || doc.empty()) return planned;
    journal::SaveLock lock(rt_);
    if (common::Outcome taken = lock.take(); !taken.ok()) return taken;
    return common::Outcome::of(data::DocumentWriter(rt_).write(doc));
  }

  // The changes of the removal added to `doc`.
  common::Outcome plan(const common::Confirm& confirm, data::Document& doc) {
    data::TableVisit mag(rt_, "mag");
    if (!mag) return common::Outcome::refused("Archivio di magazzino non aperto.");
    const uint32_t head = DocumentRead::head(rt_, key_.type, key_.number);
    // No head row: done, with nothing added to `doc`.
    if (head == 0) return common::Outcome::done();
    mag->goTo(head);
    const Date date = mag->date(F::kDate);
    // The frozen month is checked before any change is added, so a refusal leaves `doc` untouched.
    if (journal::MonthFreeze::frozen(rt_, date.month())) return common::Outcome::refused("Documento congelato");
    const std::string cls = mag->text(F::kClass);
    const bool invoice = cls == "A" || cls == "V";
    sales_ = cls == "V";
    headFields_ = copyOf(*mag);
    readRows(*mag, date);
    if (invoice) collectNotes();
    // The question is asked only when the invoice has goods rows taken from notes; for any other
    // document `restore` stays false without asking.
    const bool restore = !notes_.empty() && confirm(kRestoreNotesQuestion);
    // Under restore, only goods rows that name a note are moved back, keeping their records. Every
    // other row is removed, and that includes the invoice's head and VAT rows, because readRows
    // collects them as well.
    for (const StoredRow& r : rows_) {
      if (restore && isGoods(r) && !r.note.empty()) moveBack(doc, r);
      else journal::DocumentRemoval::addRemoval(doc, "mag", r.recno);
    }
    if (restore) {
      for (const Note& n : notes_) addNoteHead(doc, n);
    } else {
      for (const Note& n : notes_) eraseTransport(doc, *mag, n.ref.type, n.ref.number);
    }
    eraseTransport(doc, *mag, key_.type, key_.number);
    return common::Outcome::done();
  }

 private:
  static bool isGoods(const StoredRow& r) { return r.letter == "I" || r.letter == "J"; }

  void readRows(dbf::WorkArea& mag, Date date) {
    mag.setOrder(mag_order::kByDate);
    // The prefix is the date as dtos followed by type and number. Rows are read from the first
    // match until the first row whose key differs.
    const std::string prefix = date.dtos() + key_.type + key_.number;
    for (mag.seek(Value::text(prefix), true, false); !mag.eof(); mag.skip(1)) {
      if (mag.date(F::kDate).dtos() + mag.text(F::kType) + mag.text(F::kNumber) != prefix) break;
      rows_.push_back({mag.recno(), mag.text(F::kLetter), noteRefOf(mag), Cents::of(mag.number(F::kDebit)),
                       Cents::of(mag.number(F::kCredit)), Cents::of(mag.number(F::kVat)), mag.text(F::kSub)});
    }
  }

  void collectNotes() {
    // Maps each note key (date + type + number) to its index in notes_, so notes keep the order in
    // which rows first name them and duplicates add into one entry.
    std::map<std::string, size_t> at;
    for (const StoredRow& r : rows_) {
      if (!isGoods(r) || r.note.empty()) continue;
      const std::string k = r.note.date.dtos() + r.note.type + r.note.number;
      auto [it, fresh] = at.try_emplace(k, notes_.size());
      if (fresh) notes_.push_back({r.note, {}, {}, {}, r.destination});
      Note& n = notes_[it->second];
      n.credit += r.credit;
      n.debit += r.debit;
      n.vat += r.vat;
    }
  }

  // The class used when the note's type is not found among the warehouse types: S on the sales
  // side, C otherwise.
  std::string noteClass() const { return sales_ ? "S" : "C"; }

  void moveBack(data::Document& doc, const StoredRow& r) {
    // Only the key fields and the class change. The row's amounts, article and lot stay as they
    // were on the invoice.
    doc.replace("mag", r.recno,
                {{F::kDate, Value::date(r.note.date)},
                 {F::kType, Value::text(r.note.type)},
                 {F::kNumber, Value::text(r.note.number)},
                 {F::kClass, Value::text(noteClass())}});
  }

  // The note head starts from the invoice head and takes the note's key. On the sales side, goods
  // credit 100.00 with VAT 22.00 gives head debit 122.00 and a VAT row with credit 22.00. The
  // CAUSB/DATAB/NDOCB reference is cleared.
  void addNoteHead(data::Document& doc, const Note& n) {
    data::FieldValues h = headFields_;
    const WarehouseType& t = types_.of(n.ref.type);
    set(h, F::kDate, Value::date(n.ref.date));
    set(h, F::kType, Value::text(n.ref.type));
    set(h, F::kNumber, Value::text(n.ref.number));
    set(h, F::kLetter, Value::text("A"));
    set(h, F::kClass, Value::text(t.found ? std::string(1, t.cls) : noteClass()));
    set(h, F::kDebit, money(sales_ ? n.credit + n.vat : Cents()));
    set(h, F::kCredit, money(sales_ ? Cents() : n.debit + n.vat));
    set(h, "CAUSB", Value::text(""));
    set(h, "DATAB", Value::date(Date()));
    set(h, "NDOCB", Value::text(""));
    set(h, F::kSub, Value::text(n.destination));
    doc.append("mag", h);
    // A note with no VAT gets its head row only.
    if (n.vat == Cents()) return;
    // Uses the same automatic account codes as the save's VAT rows: "005" on the sales side, "003"
    // otherwise.
    const std::string account = journal::DocumentTypes::autoAccount(rt_, sales_ ? "005" : "003", false);
    doc.append("mag", {{F::kDate, Value::date(n.ref.date)},
                       {F::kType, Value::text(n.ref.type)},
                       {F::kNumber, Value::text(n.ref.number)},
                       {F::kClass, Value::text(t.found ? std::string(1, t.cls) : noteClass())},
                       {F::kLetter, Value::text("R")},
                       {F::kKind, Value::text("G")},
                       {F::kCode, Value::text(account)},
                       {F::kDebit, money(sales_ ? Cents() : n.vat)},
                       {F::kCredit, money(sales_ ? n.vat : Cents())}});
  }

  // The transport data of type + number go with the document, unless a
  // live row the removal leaves still names them: `trs` is keyed by type +
  // number only, so a note given the number of an invoiced note shares them.
  void eraseTransport(data::Document& doc, dbf::WorkArea& mag, const std::string& type, const std::string& number) {
    if (namedElsewhere(mag, type + number)) return;
    if (const uint32_t rec = transportRecord(rt_, type, number)) doc.erase("trs", rec);
  }

  // Whether a live row other than the document's names type + number: the
  // head of another document of them, or a row taken from that delivery
  // note into an invoice.
  bool namedElsewhere(dbf::WorkArea& mag, const std::string& key) const {
    // The document's own rows are about to be removed, so they do not count as naming type +
    // number; deleted rows do not count either.
    std::set<uint32_t> own;
    for (const StoredRow& r : rows_) own.insert(r.recno);
    auto other = [&] { return !mag.deleted() && !own.count(mag.recno()); };
    // Two scans: heads of any document with this type + number, then rows whose CAUSB + NDOCB
    // point to it. Both leave `mag` on another order, which later callers set again.
    mag.setOrder(mag_order::kHeadsByType);
    for (mag.seek(Value::text(key), true, false); !mag.eof() && mag.text(F::kType) + mag.text(F::kNumber) == key;
         mag.skip(1))
      if (other()) return true;
    mag.setOrder(mag_order::kByNoteReference);
    for (mag.seek(Value::text(key), true, false); !mag.eof() && mag.text("CAUSB") + mag.text("NDOCB") == key;
         mag.skip(1))
      if (other()) return true;
    return false;
  }

  Runtime& rt_;
  journal::DocumentKey key_;
  // Built from rt_, so rt_ must stay declared before it.
  WarehouseTypes types_{rt_};
  bool sales_ = false;
  data::FieldValues headFields_;
  std::vector<StoredRow> rows_;
  std::vector<Note> notes_;
};

}  // namespace

// A fresh Removal each call, so no rows or notes carry over between keys.
common::Outcome WarehouseRemoval::remove(Runtime& rt, const journal::DocumentKey& key, const common::Confirm& confirm) {
  return Removal(rt, key).run(confirm);
}

// Plans only: no save lock is taken and nothing is written. The caller writes `doc`.
common::Outcome WarehouseRemoval::addChanges(Runtime& rt, const journal::DocumentKey& key,
                                             const common::Confirm& confirm, data::Document& doc) {
  return Removal(rt, key).plan(confirm, doc);
}

}  // namespace kob::warehouse
