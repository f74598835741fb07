// The save of a plain journal document through the all-or-nothing writer.
#include "books/journal/document_writer.h"

#include <optional>

#include "books/common/journal_row.h"
#include "books/journal/analytic_protocol.h"
#include "books/journal/document_removal.h"
#include "books/journal/journal_area.h"
#include "books/journal/numbering.h"
#include "books/journal/save_lock.h"
#include "platform/core/number.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/master/master_record.h"
#include "vorlan/forms/message/message.h"
#include "vorlan/forms/window.h"

namespace kob::journal {

using common::MovField;

namespace {

// Ending text that `refused` appends to every refusal of the save.
constexpr const char* kNotSaved = "Documento non memorizzato.";

// Every refusal of the save goes through here so that its message closes with the not-saved
// sentence. The title defaults to the common error title.
common::Outcome refused(const std::string& why, const char* title = common::kErrorTitle) {
  return common::Outcome::refused(why, title).endWith(kNotSaved);
}

// The records of the document's rows with letter `letter`, by order 1.
std::vector<uint32_t> rowsWithLetter(dbf::WorkArea& mov, const DocumentKey& key, char letter) {
  std::vector<uint32_t> out;
  // The caller's order is saved and put back, so the scan leaves the area's index as it was. The
  // record pointer is not restored.
  const int saved = mov.order();
  mov.setOrder(Numbering::kByDate);
  const std::string prefix = key.text() + letter;
  // A soft seek on the 17-character prefix (the 16 of the key plus the letter). The loop rebuilds
  // the same prefix from each record and stops at the first that differs, so only consecutive
  // index entries of this document with this letter are collected.
  for (mov.seek(Value::text(prefix), true, false); !mov.eof(); mov.skip(1)) {
    std::string k = mov.value(MovField::kDate).asDate().dtos() + mov.text(MovField::kType) +
                    mov.text(MovField::kNumber) + mov.text(MovField::kLetter);
    if (k != prefix) break;
    out.push_back(mov.recno());
  }
  mov.setOrder(saved);
  return out;
}

// Only the first character of a counter matters. A nil, non-text or empty counter reads as " ".
// This single character is what gets compared and advanced.
std::string counterText(const Value& v) { return v.isText() && !v.asText().empty() ? v.textCopy().substr(0, 1) : " "; }

// One save. `run` takes the save lock, gathers every change into one data::Document and hands it
// to the writer. The writer runs `underLocks` as a check once its locks are held, and `refusal_`
// carries that check's text back to `run`.
class Save {
 public:
  // `rows_` is a copy, so the head's reference can be cleared without touching the caller's
  // DocumentWrite.
  Save(Runtime& rt, const DocumentWrite& w, dbf::WorkArea& mov) : rt_(rt), w_(w), rows_(w.rows), mov_(mov) {}

  common::Outcome run(Value* counterAfter) {
    auto& areas = rt_.service<dbf::WorkAreas>();
    SaveLock lock(rt_);
    // The lock's own message is kept, wrapped so that it too ends with the not-saved sentence.
    if (common::Outcome taken = lock.take(); !taken.ok()) return refused(taken.message);
    // `mov` is selected before gathering and again after the writer returns. The caller therefore
    // finds `mov` selected whatever the writer selected meanwhile.
    areas.select(mov_.number());
    data::Document doc = gather();
    data::DocumentWriter writer(rt_);
    writer.addCheck([this](Runtime&) { return underLocks(); });
    const data::WriteOutcome out = writer.write(doc);
    areas.select(mov_.number());
    if (!out.ok()) {
      // A refused update still reports the counter now stored in the head record, so the editor
      // can compare it with the one it read. A new document has no head record, so nothing is
      // reported.
      if (counterAfter && w_.exists) *counterAfter = storedCounter();
      // A refusal from the under-lock checks keeps its own text and title. Any other failure is
      // shown with the writer's reason and carries its error code.
      if (!refusal_.empty()) return refused(refusal_, refusalTitle_);
      common::Outcome failed = refused(data::writerReason(out.message));
      failed.error = out.error;
      return failed;
    }
    // The last analytic code is remembered only after a successful write.
    AnalyticProtocol::rememberLastCode(rt_, rows_);
    if (counterAfter) {
      // The head row is the first change gathered, so the first record of the result is read as
      // the head row whose new counter is reported.
      mov_.goTo(out.recnos.front());
      *counterAfter = mov_.value(MovField::kCounter);
    }
    return common::Outcome::done();
  }

 private:
  // Leaves `mov_` on the head record.
  Value storedCounter() {
    mov_.goTo(w_.head);
    return mov_.value(MovField::kCounter);
  }

  // Every change of the save, in the order they are written.
  data::Document gather() {
    data::Document doc;
    const std::vector<uint32_t> b = withholdingRowsToRemove();
    if (!b.empty()) {
      // Removing the withholding rows also clears the head row's invoice reference, in the copied
      // rows only.
      rows_.front().refDate = Date();
      rows_.front().refType.clear();
      rows_.front().refNumber.clear();
    }
    data::FieldValues head = DocumentWriter::rowFields(w_.key, rows_.front(), 'A', w_.user);
    if (w_.exists) {
      // An existing head is replaced in place, with its counter advanced from the first character
      // of the counter read at open. A later save that read the old counter is then refused by
      // `changedHead`.
      head.emplace_back("NET_FLG", Value::text(std::string(1, master::nextCounter(counterText(w_.counter)[0]))));
      doc.replace("mov", w_.head, std::move(head));
    } else {
      doc.append("mov", std::move(head));
    }
    // Row i (from 1) rewrites stored record records[i-1]. Extra rows are appended, and stored
    // records beyond the rows are erased. With 4 rows and 5 records, rows 1-3 rewrite
    // records[0..2], and records[3] and records[4] are erased. With 6 rows and 3 records, rows 4
    // and 5 are appended.
    for (size_t i = 1; i < rows_.size(); ++i) {
      data::FieldValues f = DocumentWriter::rowFields(w_.key, rows_[i], DocumentWriter::letterOf(rows_[i], i), w_.user);
      if (i - 1 < w_.records.size()) doc.replace("mov", w_.records[i - 1], std::move(f));
      else doc.append("mov", std::move(f));
    }
    // `write` returns early on no rows, so `rows_` is never empty here and `rows_.size() - 1`
    // cannot wrap.
    for (size_t i = rows_.size() - 1; i < w_.records.size(); ++i) doc.erase("mov", w_.records[i]);
    // The withholding removals and copies, then the opening-balance rows, then the analytic
    // updates all come after the rows, in that order.
    for (uint32_t rec : b) DocumentRemoval::addRemoval(doc, "mov", rec);
    for (const WithholdingCopy& c : w_.withholdingCopies) doc.append("mov", c.fields);
    openingBalance(doc);
    AnalyticProtocol::addUpdates(rt_, rows_, doc);
    return doc;
  }

  // A payment without its withholding attached, or without party rows, loses
  // its withholding row B; the head's reference to the invoice goes with it
  // only when no other row of the payment still refers to that invoice.
  std::vector<uint32_t> withholdingRowsToRemove() {
    // A document with no stored B row has nothing to remove.
    std::vector<uint32_t> b = rowsWithLetter(mov_, w_.key, 'B');
    if (b.empty()) return b;
    bool parties = false;
    for (const EditRow& r : rows_) parties = parties || r.party();
    // When some row is a party and the withholding is attached, the B rows stay.
    if (parties && w_.withholdingAttached) return {};
    const EditRow& head = rows_.front();
    // When the head names an invoice and any other row names the same date, type and number, an
    // empty list is returned. The B rows then stay and the head reference is not cleared either. A
    // head without a reference date never matches, so it always reaches removal.
    for (size_t i = 1; i < rows_.size(); ++i) {
      const EditRow& r = rows_[i];
      if (!head.refDate.empty() && r.refDate == head.refDate && r.refType == head.refType &&
          r.refNumber == head.refNumber)
        return {};
    }
    return b;
  }

  // An opening balance "BA" of a company without open items: its L rows are
  // rebuilt, one per customer or supplier row.
  void openingBalance(data::Document& doc) {
    // Applies only to an existing BA document of a company without open items, and only when L
    // rows are already stored. A new BA gets no L rows here.
    if (!w_.exists || w_.openItems || w_.key.type != "BA") return;
    const std::vector<uint32_t> l = rowsWithLetter(mov_, w_.key, 'L');
    if (l.empty()) return;
    for (uint32_t rec : l) DocumentRemoval::addRemoval(doc, "mov", rec);
    // The rebuilt rows carry 1 January of the document's year as key date and as reference date,
    // and class P. They refer to the BA by its number: a BA numbered 000007 gives each customer or
    // supplier row an L row referring to BA 000007.
    const Date start = Date::fromYmd(w_.key.date.year(), 1, 1);
    DocumentKey key = w_.key;
    key.date = start;
    key.cls = 'P';
    for (const EditRow& r : rows_) {
      if (!r.party()) continue;
      EditRow row = r;
      row.refDate = start;
      row.refType = "BA";
      row.refNumber = w_.key.number;
      // Kind C reads as customers; every other party kind reads as suppliers.
      row.descr = std::string("Bil.Apertura ") + (r.kind == "C" ? "Clienti" : "Fornitori") + " senza partite aperte";
      doc.append("mov", DocumentWriter::rowFields(key, row, 'L', w_.user));
    }
  }

  // The checks that need the locks: the identity of a new document free,
  // the head row of an existing one unchanged since it was read, the
  // withholding rows to copy still there.
  std::string underLocks() {
    // An existing document is checked on its head counter, a new one on its identity. The
    // withholding check runs only when that first check passes, and `refusal_` keeps the text so
    // `run` can show it.
    refusal_ = w_.exists ? changedHead() : takenIdentity();
    if (refusal_.empty()) refusal_ = missingWithholding();
    return refusal_;
  }

  std::string missingWithholding() {
    for (const WithholdingCopy& c : w_.withholdingCopies)
      if (!mov_.goTo(c.source) || mov_.deleted() || common::rowLetterAt(mov_) != common::RowLetter::Withholding)
        return "Non trovata ritenuta";
    return {};
  }

  std::string takenIdentity() {
    {
      // The scoped visit of `mov` ends before Numbering is asked.
      data::TableVisit mov(rt_, "mov");
      mov->setOrder(Numbering::kByDate);
      // An exact match on the 16-character key means some row with this date, type and number is
      // already stored.
      if (mov->seek(Value::text(w_.key.text()), true, false) && mov->found()) return master::duplicateKeyText(w_.key.text());
    }
    // Monthly types skip the year-wide check on the number.
    if (!w_.annual) return {};
    if (std::optional<Date> d = Numbering::storedDate(rt_, w_.key.type, w_.key.number))
      return "Il numero " + w_.key.number + " del tipo " + w_.key.type + " \xE8 gi\xE0 usato dal documento del " +
             d->format("dd/mm/yyyy") + ".";
    return {};
  }

  std::string changedHead() {
    mov_.goTo(w_.head);
    // Only the first character of each counter is compared, the same character `gather` advances.
    if (counterText(mov_.value(MovField::kCounter)) == counterText(w_.counter)) return {};
    // A changed head is reported under the changed-record title instead of ERRORE.
    refusalTitle_ = master::kChangedTitle;
    return master::changedRecordText();
  }

  Runtime& rt_;
  const DocumentWrite& w_;
  std::vector<EditRow> rows_;  // the rows as written (the head's reference may be cleared)
  dbf::WorkArea& mov_;
  std::string refusal_;
  const char* refusalTitle_ = "ERRORE";
};

}  // namespace

// Row 0 is always the head. Later rows are description rows when their kind is a description,
// otherwise plain rows.
char DocumentWriter::letterOf(const EditRow& row, size_t index) {
  using common::RowLetter;
  return common::letterOf(index == 0 ? RowLetter::Head : row.description() ? RowLetter::Description : RowLetter::Row);
}

data::FieldValues DocumentWriter::rowFields(const DocumentKey& key, const EditRow& r, char letter,
                                            const std::string& user) {
  // The amount is rounded to cents, half away from zero. Side D fills debit, side A fills credit,
  // and any other side leaves both zero.
  const double amount = roundHalfAway(r.amount, 2);
  // A protocol that parses above zero is stored as four digits, padded with zeros (12 becomes
  // 0012). Zero or less is stored blank.
  const double protocol = parseNumber(r.protocol);
  using F = common::MovField;
  return {
      {F::kDate, Value::date(key.date)},
      {F::kType, Value::text(key.type)},
      {F::kClass, Value::text(std::string(1, key.cls))},
      {F::kNumber, Value::text(key.number)},
      {F::kLetter, Value::text(std::string(1, letter))},
      {F::kKind, Value::text(r.kind)},
      {F::kCode, Value::text(r.code)},
      {F::kDebit, Value::number(r.side == "D" ? amount : 0, 12, 2)},
      {F::kCredit, Value::number(r.side == "A" ? amount : 0, 12, 2)},
      {F::kDescr, Value::text(r.descr)},
      {F::kRefDate, Value::date(r.refDate)},
      {F::kRefType, Value::text(r.refType)},
      {F::kRefNumber, Value::text(r.refNumber)},
      {F::kDueDate, Value::date(r.dueDate)},
      {F::kVatStatus, Value::text(r.vatStatus)},
      {F::kProtocol, Value::text(protocol > 0 ? zeroPadded(static_cast<long long>(protocol), 4) : "")},
      {F::kSub, Value::text(r.sub)},
      {F::kCounterpart, Value::text(r.counterpart)},
      {F::kUser, Value::text(user)},
  };
}

void DocumentWriter::writeRow(dbf::WorkArea& m, const DocumentKey& key, const EditRow& r, char letter,
                              const std::string& user) {
  // Uses the same field list as the all-or-nothing writer, so both paths store a row alike.
  for (const auto& [name, value] : rowFields(key, r, letter, user)) putField(m, name, value);
}

common::Outcome DocumentWriter::write(Runtime& rt, const DocumentWrite& w, Value* counterAfter) {
  // With no rows the save is done at once: nothing is written and `counterAfter` is left
  // untouched.
  if (w.rows.empty()) return common::Outcome::done();
  dbf::WorkArea* mov = data::openArea(rt, "mov");
  dbf::WorkArea* semnet = data::openArea(rt, "semnet");
  // Both the journal and the lock table semnet must be open before anything is locked.
  if (!mov || !semnet) return refused("Archivio dei movimenti non aperto.");
  data::TableVisit keep(rt, "mov");
  auto wait = forms::showMessage(rt, "Attendere prego \xA7 memorizzazione in corso ");
  common::Outcome out = Save(rt, w, *mov).run(counterAfter);
  // The wait message is closed whatever the outcome.
  if (wait) wait->close(rt);
  return out;
}

}  // namespace kob::journal
