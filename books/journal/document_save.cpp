// The save of a plain journal document through the all-or-nothing writer.
#include "books/journal/document_save.h"

#include <optional>

#include "books/common/journal_row.h"
#include "books/journal/analytic_protocol.h"
#include "books/journal/document_removal.h"
#include "books/journal/journal_area.h"
#include "books/journal/journal_gateway.h"
#include "books/journal/numbering.h"
#include "books/journal/save_lock.h"
#include "platform/core/number.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/master/master_record.h"
#include "vorlan/forms/message/wait_window.h"
#include "vorlan/forms/window.h"

namespace kob::journal {

using common::MovField;

namespace {

constexpr const char* kNotSaved = "Documento non memorizzato.";

// The records of the document's rows with letter `letter`, by order 1.
std::vector<uint32_t> rowsWithLetter(dbf::WorkArea& mov, const DocumentKey& key, char letter) {
  std::vector<uint32_t> out;
  const int saved = mov.order();
  mov.setOrder(Numbering::kByDate);
  const std::string prefix = key.text() + letter;
  for (mov.seek(Value::text(prefix), true, false); !mov.eof(); mov.skip(1)) {
    std::string k = mov.value(MovField::kDate).asDate().dtos() + mov.text(MovField::kType) +
                    mov.text(MovField::kNumber) + mov.text(MovField::kLetter);
    if (k != prefix) break;
    out.push_back(mov.recno());
  }
  mov.setOrder(saved);
  return out;
}

// The row as the journal stores it, over `base` (the stored row it is
// written onto, or a blank one): the fields the edit copy holds replaced.
common::JournalRecord recordOf(const DocumentKey& key, const EditRow& r, char letter, const std::string& user,
                               common::JournalRecord base = {}) {
  const Cents amount = Cents::of(r.amount);
  const double protocol = parseNumber(r.protocol);
  base.date = key.date;
  base.type = key.type;
  base.cls = key.cls;
  base.number = key.number;
  base.letter = common::rowLetterOf(letter);
  base.kind = common::partyKindOf(r.kind);
  base.code = r.code;
  base.debit = r.side == "D" ? amount : Cents();
  base.credit = r.side == "A" ? amount : Cents();
  base.vatCode = r.vatCode;
  base.vat = Cents::of(r.vat);
  base.descr = r.descr;
  base.refDate = r.refDate;
  base.refType = r.refType;
  base.refNumber = r.refNumber;
  base.dueDate = r.dueDate;
  base.vatStatus = r.vatStatus;
  base.protocol = protocol > 0 ? zeroPadded(static_cast<long long>(protocol), 4) : "";
  base.sub = r.sub;
  base.counterpart = r.counterpart;
  base.user = user;
  return base;
}

common::JournalRecord storedRecord(dbf::WorkArea& mov, uint32_t recno) {
  data::TableVisit visit(mov);
  return mov.goTo(recno) ? common::journalRecordOf(mov) : common::JournalRecord{};
}

data::Document others(Runtime& rt, const std::vector<EditRow>& rows) {
  data::Document doc;
  AnalyticProtocol::addUpdates(rt, rows, doc);
  return doc;
}

class Save {
 public:
  Save(Runtime& rt, const DocumentWrite& w, dbf::WorkArea& mov) : rt_(rt), w_(w), rows_(w.rows), mov_(mov) {}

  common::Outcome run(Value* counterAfter) {
    Posting posting;
    posting.documents.push_back(document());
    posting.others = others(rt_, rows_);
    posting.checks.push_back([this](Runtime&) { return missingWithholding(); });
    PostResult result;
    common::Outcome out = JournalGateway::post(rt_, posting, &result);
    rt_.service<dbf::WorkAreas>().select(mov_.number());
    if (!out.ok()) {
      if (counterAfter && w_.exists) *counterAfter = storedCounter();
      return out.endWith(kNotSaved);
    }
    AnalyticProtocol::rememberLastCode(rt_, rows_);
    if (counterAfter) {
      mov_.goTo(w_.exists ? w_.head : result.recnos.front());
      *counterAfter = mov_.value(MovField::kCounter);
    }
    return common::Outcome::done();
  }

 private:
  Value storedCounter() {
    mov_.goTo(w_.head);
    return mov_.value(MovField::kCounter);
  }

  // The document as the gateway takes it: the head row first, the further
  // rows on the stored records in list order, then added, the records left
  // on the list removed, the withholding rows B that go removed, the copies
  // of the withholding rows of the invoices a payment pays added, the
  // opening-balance L rows rebuilt.
  PostedDocument document() {
    PostedDocument d;
    const std::vector<uint32_t> b = withholdingRowsToRemove();
    if (!b.empty()) {
      rows_.front().refDate = Date();
      rows_.front().refType.clear();
      rows_.front().refNumber.clear();
    }
    auto put = [&](size_t i, std::optional<uint32_t> record) {
      const char letter = i == 0 ? 'A' : DocumentSave::letterOf(rows_[i], i);
      if (record) d.rewritten.emplace_back(*record, recordOf(w_.key, rows_[i], letter, w_.user, storedRecord(mov_, *record)));
      else d.added.push_back(recordOf(w_.key, rows_[i], letter, w_.user));
    };
    if (w_.exists) {
      d.head = std::make_pair(w_.head, w_.counter);
      put(0, w_.head);
    } else {
      put(0, std::nullopt);
    }
    for (size_t i = 1; i < rows_.size(); ++i)
      put(i, i - 1 < w_.records.size() ? std::optional<uint32_t>(w_.records[i - 1]) : std::nullopt);
    for (size_t i = rows_.size() - 1; i < w_.records.size(); ++i) d.removed.push_back(w_.records[i]);
    d.removed.insert(d.removed.end(), b.begin(), b.end());
    for (const WithholdingCopy& c : w_.withholdingCopies)
      d.added.push_back(common::journalRecordOf([&c](const char* name) {
        for (const auto& [field, value] : c.fields)
          if (field == name) return value;
        return Value();
      }));
    openingBalance(d);
    return d;
  }

  // A payment without its withholding attached, or without party rows, loses
  // its withholding row B; the head's reference to the invoice goes with it
  // only when no other row of the payment still refers to that invoice.
  std::vector<uint32_t> withholdingRowsToRemove() {
    std::vector<uint32_t> b = rowsWithLetter(mov_, w_.key, 'B');
    if (b.empty()) return b;
    bool parties = false;
    for (const EditRow& r : rows_) parties = parties || r.party();
    if (parties && w_.withholdingAttached) return {};
    const EditRow& head = rows_.front();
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
  void openingBalance(PostedDocument& d) {
    if (!w_.exists || w_.openItems || w_.key.type != "BA") return;
    const std::vector<uint32_t> l = rowsWithLetter(mov_, w_.key, 'L');
    if (l.empty()) return;
    d.removed.insert(d.removed.end(), l.begin(), l.end());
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
      row.descr = std::string("Bil.Apertura ") + (r.kind == "C" ? "Clienti" : "Fornitori") + " senza partite aperte";
      d.added.push_back(recordOf(key, row, 'L', w_.user));
    }
  }

  // Under the locks: the withholding rows to copy still there.
  std::string missingWithholding() {
    for (const WithholdingCopy& c : w_.withholdingCopies)
      if (!mov_.goTo(c.source) || mov_.deleted() || common::rowLetterAt(mov_) != common::RowLetter::Withholding)
        return "Non trovata ritenuta";
    return {};
  }

  Runtime& rt_;
  const DocumentWrite& w_;
  std::vector<EditRow> rows_;  // the rows as written (the head's reference may be cleared)
  dbf::WorkArea& mov_;
};

}  // namespace

char DocumentSave::letterOf(const EditRow& row, size_t index) {
  using common::RowLetter;
  return common::letterOf(index == 0 ? RowLetter::Head : row.description() ? RowLetter::Description : RowLetter::Row);
}

data::FieldValues DocumentSave::rowFields(const DocumentKey& key, const EditRow& r, char letter,
                                            const std::string& user) {
  const double amount = roundHalfAway(r.amount, 2);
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

void DocumentSave::writeRow(dbf::WorkArea& m, const DocumentKey& key, const EditRow& r, char letter,
                              const std::string& user) {
  for (const auto& [name, value] : rowFields(key, r, letter, user)) putField(m, name, value);
}

common::Outcome DocumentSave::write(Runtime& rt, const DocumentWrite& w, Value* counterAfter) {
  if (w.rows.empty()) return common::Outcome::done();
  dbf::WorkArea* mov = data::openArea(rt, "mov");
  dbf::WorkArea* semnet = data::openArea(rt, "semnet");
  if (!mov || !semnet) return common::Outcome::refused("Archivio dei movimenti non aperto.").endWith(kNotSaved);
  data::TableVisit keep(rt, "mov");
  forms::WaitWindow wait(rt, "Attendere prego \xA7 memorizzazione in corso ");
  return Save(rt, w, *mov).run(counterAfter);
}

}  // namespace kob::journal
