// The save of a plain journal document.
#include "books/journal/document_writer.h"

#include <optional>

#include "books/journal/journal_area.h"
#include "books/journal/numbering.h"
#include "platform/core/number.h"
#include "platform/lang/variables.h"
#include "vorlan/data/lock_wait.h"
#include "vorlan/master/master_record.h"
#include "vorlan/data/semaphores.h"
#include "vorlan/forms/message.h"
#include "vorlan/forms/msgbox.h"
#include "vorlan/forms/window.h"

namespace kob::journal {
namespace {

constexpr const char* kNotSaved = "Documento non memorizzato.";

void refuse(Runtime& rt, const std::string& why) {
  forms::msgStop(rt, why.empty() ? std::string(kNotSaved) : why + "\n\n" + kNotSaved, "ERRORE");
}

// Releases at the end whatever the save took: the record locks of `mov`, the
// alias's semaphore and the lock of `semnet`.
class Holdings {
 public:
  Holdings(Runtime& rt, dbf::WorkArea& mov, dbf::WorkArea& semnet) : rt_(rt), mov_(mov), semnet_(semnet) {}
  ~Holdings() {
    auto& areas = rt_.service<dbf::WorkAreas>();
    if (areas.network()) mov_.unlock(0);
    if (semaphore_) rt_.service<data::Semaphores>().signal();
    if (areas.network()) semnet_.unlock(0);
  }
  Holdings(const Holdings&) = delete;
  Holdings& operator=(const Holdings&) = delete;
  void holdSemaphore() { semaphore_ = true; }

 private:
  Runtime& rt_;
  dbf::WorkArea& mov_;
  dbf::WorkArea& semnet_;
  bool semaphore_ = false;
};

// The head row of a new document of an annual type whose number is taken.
std::optional<Date> takenNumber(Runtime& rt, const DocumentWrite& w) {
  if (w.exists || !w.annual) return std::nullopt;
  return Numbering::storedDate(rt, w.key.type, w.key.number);
}

// The records of the document's rows with letter `letter`, by order 1.
std::vector<uint32_t> rowsWithLetter(dbf::WorkArea& mov, const DocumentKey& key, char letter) {
  std::vector<uint32_t> out;
  const int saved = mov.order();
  mov.setOrder(Numbering::kByDate);
  const std::string prefix = key.text() + letter;
  for (mov.seek(Value::text(prefix), true, false); !mov.eof(); mov.skip(1)) {
    std::string k = field(mov, "DATA").asDate().dtos() + textField(mov, "CAUS") + textField(mov, "NDOC") +
                    textField(mov, "RIGA");
    if (k != prefix) break;
    out.push_back(mov.recno());
  }
  mov.setOrder(saved);
  return out;
}

void blankAndDelete(dbf::WorkArea& mov) {
  for (const char* f : {"CAUS", "CDOC", "NDOC", "RIGA"}) putField(mov, f, Value::text(""));
  putField(mov, "DATA", Value::date(Date()));
  mov.setDeleted(true);
}

class Save {
 public:
  Save(Runtime& rt, const DocumentWrite& w, dbf::WorkArea& mov, dbf::WorkArea& semnet)
      : rt_(rt), w_(w), mov_(mov), semnet_(semnet) {}

  bool run(Value* counterAfter) {
    auto& areas = rt_.service<dbf::WorkAreas>();
    areas.select(semnet_.number());
    if (!data::fileWait(rt_)) return fail("Archivio dei semafori bloccato da un altro utente.");
    Holdings holdings(rt_, mov_, semnet_);
    areas.select(mov_.number());
    if (std::optional<Date> d = takenNumber(rt_, w_))
      return fail("Il numero " + w_.key.number + " del tipo " + w_.key.type + " \xE8 gi\xE0 usato dal documento del " +
                  d->format("dd/mm/yyyy") + ".");
    if (!takeHead(counterAfter)) return fail("");
    holdings.holdSemaphore();
    if (!takeRecords()) {
      undo();
      return fail("Righe del documento bloccate da un altro utente.");
    }
    writeRows();
    mov_.commit();
    if (counterAfter) *counterAfter = field(mov_, "NET_FLG");
    return true;
  }

 private:
  bool fail(const std::string& why) {
    refuse(rt_, why);
    return false;
  }

  bool takeHead(Value* counterAfter) {
    if (!w_.exists) {
      if (!master::addRecord(rt_, Value::text(w_.key.text()), Numbering::kByDate)) return false;
      head_ = mov_.recno();
      appended_.push_back(head_);
      return true;
    }
    rt_.service<Variables>().assign("EDIREC", Value::number(w_.head));
    const master::UpdateOutcome out = master::updateRecord(rt_, w_.counter);
    if (out != master::UpdateOutcome::Updated) {
      mov_.goTo(w_.head);
      if (counterAfter) *counterAfter = field(mov_, "NET_FLG");
      return false;
    }
    head_ = w_.head;
    return true;
  }

  // Locks the records to rewrite and appends those to add, before any write.
  bool takeRecords() {
    for (uint32_t r : w_.records) {
      mov_.goTo(r);
      if (!data::recLock(rt_)) return false;
    }
    const size_t further = w_.rows.size() - 1;
    for (size_t i = w_.records.size(); i < further; ++i) {
      if (!data::appendBlank(rt_)) return false;
      appended_.push_back(mov_.recno());
      extra_.push_back(mov_.recno());
    }
    return true;
  }

  // A refused save: the blank records go, the head's counter comes back.
  void undo() {
    for (uint32_t r : appended_) {
      mov_.goTo(r);
      mov_.setDeleted(true);
    }
    if (w_.exists) {
      mov_.goTo(w_.head);
      putField(mov_, "NET_FLG", w_.counter);
    }
    mov_.commit();
  }

  void writeRows() {
    std::vector<uint32_t> targets;
    targets.push_back(head_);
    for (size_t i = 1; i < w_.rows.size(); ++i)
      targets.push_back(i - 1 < w_.records.size() ? w_.records[i - 1] : extra_[i - 1 - w_.records.size()]);
    for (size_t i = 0; i < w_.rows.size(); ++i) {
      mov_.goTo(targets[i]);
      DocumentWriter::writeRow(mov_, w_.key, w_.rows[i], DocumentWriter::letterOf(w_.rows[i], i), w_.user);
    }
    for (size_t i = w_.rows.size() - 1; i < w_.records.size(); ++i) {
      mov_.goTo(w_.records[i]);
      mov_.setDeleted(true);
    }
    withholdingRow();
    openingBalance();
  }

  // A payment without its withholding attached, or without party rows, loses
  // its withholding row B; the head's reference to the invoice goes only when
  // no other row of the payment still refers to that invoice.
  void withholdingRow() {
    std::vector<uint32_t> b = rowsWithLetter(mov_, w_.key, 'B');
    if (b.empty()) return;
    bool parties = false;
    for (const EditRow& r : w_.rows) parties = parties || r.party();
    if (parties && w_.withholdingAttached) return;
    const EditRow& head = w_.rows.front();
    bool stillReferred = false;
    for (size_t i = 1; i < w_.rows.size(); ++i) {
      const EditRow& r = w_.rows[i];
      stillReferred = stillReferred || (r.refDate == head.refDate && r.refType == head.refType &&
                                        r.refNumber == head.refNumber && !head.refDate.empty());
    }
    if (stillReferred) return;
    for (uint32_t rec : b) {
      mov_.goTo(rec);
      if (data::recLock(rt_)) blankAndDelete(mov_);
    }
    mov_.goTo(head_);
    putField(mov_, "DDOCUM", Value::date(Date()));
    putField(mov_, "CDOCUM", Value::text(""));
    putField(mov_, "NDOCUM", Value::text(""));
  }

  // An opening balance "BA" of a company without open items: its L rows are
  // rebuilt, one per customer or supplier row.
  void openingBalance() {
    if (!w_.exists || w_.openItems || w_.key.type != "BA") return;
    std::vector<uint32_t> l = rowsWithLetter(mov_, w_.key, 'L');
    if (l.empty()) return;
    if (!data::fileWait(rt_)) return;
    for (uint32_t rec : l) {
      mov_.goTo(rec);
      blankAndDelete(mov_);
    }
    const Date start = Date::fromYmd(w_.key.date.year(), 1, 1);
    for (const EditRow& r : w_.rows) {
      if (!r.party()) continue;
      if (!data::appendBlank(rt_)) return;
      EditRow row = r;
      row.refDate = start;
      row.refType = "BA";
      row.refNumber = w_.key.number;
      row.descr = std::string("Bil.Apertura ") + (r.kind == "C" ? "Clienti" : "Fornitori") + " senza partite aperte";
      DocumentKey key = w_.key;
      key.date = start;
      key.cls = 'P';
      DocumentWriter::writeRow(mov_, key, row, 'L', w_.user);
    }
  }

  Runtime& rt_;
  const DocumentWrite& w_;
  dbf::WorkArea& mov_;
  dbf::WorkArea& semnet_;
  uint32_t head_ = 0;
  std::vector<uint32_t> appended_;  // blank records this save added (head included)
  std::vector<uint32_t> extra_;     // those for rows after the head
};

}  // namespace

char DocumentWriter::letterOf(const EditRow& row, size_t index) {
  if (index == 0) return 'A';
  return row.description() ? 'D' : 'R';
}

void DocumentWriter::writeRow(dbf::WorkArea& m, const DocumentKey& key, const EditRow& r, char letter,
                              const std::string& user) {
  const double amount = roundHalfAway(r.amount, 2);
  putField(m, "DATA", Value::date(key.date));
  putField(m, "CAUS", Value::text(key.type));
  putField(m, "CDOC", Value::text(std::string(1, key.cls)));
  putField(m, "NDOC", Value::text(key.number));
  putField(m, "RIGA", Value::text(std::string(1, letter)));
  putField(m, "CONTIP", Value::text(r.kind));
  putField(m, "CODICE", Value::text(r.code));
  putField(m, "DARE", Value::number(r.side == "D" ? amount : 0, 12, 2));
  putField(m, "AVERE", Value::number(r.side == "A" ? amount : 0, 12, 2));
  putField(m, "DESCR", Value::text(r.descr));
  putField(m, "DDOCUM", Value::date(r.refDate));
  putField(m, "CDOCUM", Value::text(r.refType));
  putField(m, "NDOCUM", Value::text(r.refNumber));
  putField(m, "DSCADE", Value::date(r.dueDate));
  putField(m, "CODCDR", Value::text(r.vatStatus));
  const double protocol = parseNumber(r.protocol);
  putField(m, "CODDEL", Value::text(protocol > 0 ? zeroPadded(static_cast<long long>(protocol), 4) : ""));
  putField(m, "SCONTO", Value::text(r.sub));
  putField(m, "CPARTE", Value::text(r.counterpart));
  putField(m, "USER", Value::text(user));
}

bool DocumentWriter::write(Runtime& rt, const DocumentWrite& w, Value* counterAfter) {
  if (w.rows.empty()) return true;
  dbf::WorkArea* mov = openArea(rt, "mov");
  dbf::WorkArea* semnet = openArea(rt, "semnet");
  if (!mov || !semnet) {
    refuse(rt, "Archivio dei movimenti non aperto.");
    return false;
  }
  AreaVisit keep(rt, "mov");
  auto wait = forms::showMessage(rt, "Attendere prego \xA7 memorizzazione in corso ");
  const bool ok = Save(rt, w, *mov, *semnet).run(counterAfter);
  if (wait) wait->close(rt);
  return ok;
}

}  // namespace kob::journal
