// The one way into the journal: a posting checked, locked, numbered and
// written all or nothing.
#include "books/journal/journal_gateway.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "books/common/journal_bytes.h"
#include "books/journal/document_removal.h"
#include "books/journal/document_types.h"
#include "books/journal/journal_area.h"
#include "books/journal/month_freeze.h"
#include "books/journal/numbering.h"
#include "books/journal/progressive_rule.h"
#include "books/journal/save_lock.h"
#include "books/journal/stored_document.h"
#include "platform/core/text.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/master/master_record.h"

namespace kob::journal {
namespace {

using common::JournalRecord;
using common::MovField;
using common::RowLetter;

using DocKey = std::tuple<Date, std::string, std::string>;  // date, type, number (padded)

DocKey keyOf(const JournalRecord& r) { return {r.date, padRight(r.type, 2), padRight(r.number, 6)}; }

std::string nameOf(const DocKey& k) {
  const auto& [date, type, number] = k;
  return "Documento " + std::string(trimRight(type)) + " " + std::string(trimRight(number)) + " del " +
         (date.empty() ? std::string("(senza data)") : date.format("dd/mm/yyyy"));
}

std::string money(Cents c) { return c.plain(','); }

// The fields of a new row of `mov`. A new record starts blank, so blank
// texts and empty dates are left out: they would write the bytes the record
// already holds. Amounts are always named (a blank amount is no zero).
data::FieldValues newRowValues(const JournalRecord& r) {
  using F = MovField;
  data::FieldValues out;
  out.reserve(22);
  auto text = [&out](const char* name, const std::string& t) {
    if (t.find_first_not_of(' ') != std::string::npos) out.emplace_back(name, Value::text(t));
  };
  auto date = [&out](const char* name, Date d) {
    if (!d.empty()) out.emplace_back(name, Value::date(d));
  };
  date(F::kDate, r.date);
  text(F::kType, r.type);
  text(F::kClass, std::string(1, r.cls));
  text(F::kNumber, r.number);
  text(F::kLetter, common::fieldText(r.letter));
  text(F::kKind, common::fieldText(r.kind));
  text(F::kCode, r.code);
  text(F::kSub, r.sub);
  out.emplace_back(F::kDebit, Value::number(r.debit.amount(), 12, 2));
  out.emplace_back(F::kCredit, Value::number(r.credit.amount(), 12, 2));
  text(F::kVatCode, r.vatCode);
  out.emplace_back(F::kVat, Value::number(r.vat.amount(), 9, 2));
  text(F::kDescr, r.descr);
  date(F::kRefDate, r.refDate);
  text(F::kRefType, r.refType);
  text(F::kRefNumber, r.refNumber);
  text(F::kInvoiceNumber, r.invoiceNumber);
  date(F::kDueDate, r.dueDate);
  text(F::kProtocol, r.protocol);
  text(F::kCounterpart, r.counterpart);
  text(F::kVatStatus, r.vatStatus);
  text(F::kUser, r.user);
  return out;
}

std::string counterText(const Value& v) {
  return v.isText() && !v.asText().empty() ? v.textCopy().substr(0, 1) : " ";
}

// The stored rows of the document of `k`, with their records.
std::vector<std::pair<uint32_t, JournalRecord>> storedDocument(dbf::WorkArea& mov, const DocKey& k) {
  const auto& [date, type, number] = k;
  if (date.empty()) return {};
  return StoredDocument::read(mov, date.dtos() + type + number).rows;
}

// What is wrong with a document as it would stand; empty when sound.
std::string documentProblem(const DocKey& k, const std::vector<const JournalRecord*>& rows, int year) {
  int heads = 0;
  Cents debit, credit;
  std::set<char> classes;
  for (const JournalRecord* row : rows) {
    const JournalRecord& r = *row;
    if (r.letter == RowLetter::Head) ++heads;
    classes.insert(r.cls);
    if (common::outsideTotals(r.letter)) continue;
    if ((r.debit != Cents() || r.credit != Cents()) && trimRight(r.code).empty())
      return "una riga ha un importo senza conto";
    debit += r.debit;
    credit += r.credit;
  }
  const Date date = std::get<0>(k);
  if (heads == 0) return "manca la riga di testata";
  if (heads > 1) return std::to_string(heads) + " righe di testata";
  if (classes.size() > 1) return "le righe hanno classi diverse";
  if (debit != credit)
    return "dare " + money(debit) + " e avere " + money(credit) + " differiscono di " + money(debit - credit);
  if (date.empty()) return "data mancante";
  if (year > 0 && date.year() != year) return "data fuori dall'esercizio " + std::to_string(year);
  return {};
}

// Whether a document of `type` dated `day` (any day when empty) exists.
bool hasDocumentOf(dbf::WorkArea& mov, const std::string& type, Date day) {
  data::TableVisit visit(mov);
  mov.setOrder(Numbering::kByNumber);
  for (mov.seek(Value::text(type), true, false); !mov.eof() && mov.text(MovField::kType) == type; mov.skip(1))
    if (day.empty() || mov.value(MovField::kDate).asDate() == day) return true;
  return false;
}

class Post {
 public:
  Post(Runtime& rt, Posting& p, dbf::WorkArea& mov) : rt_(rt), p_(p), mov_(mov), year_(DocumentTypes::currentYear(rt)) {}

  common::Outcome run(PostResult* result) {
    readStored();
    if (std::string why = validate(); !why.empty()) return refused(why);
    SaveLock lock(rt_);
    if (common::Outcome taken = lock.take(p_.options); !taken.ok()) return refused(taken.message);
    if (std::string why = closedOrFrozen(); !why.empty()) return refused(why);
    takeNumbers();
    data::Document doc;
    if (std::string why = gather(doc); !why.empty()) return refused(why);
    data::DocumentWriter writer(rt_, p_.options);
    writer.addCheck([this](Runtime&) { return underLocks(); });
    for (const auto& check : p_.checks) writer.addCheck(check);
    std::string failure;
    const data::WriteOutcome out = JournalGateway::trappedWrite(rt_, writer, doc, failure);
    p_.others = doc.takeFrom(othersFrom_);  // the caller's again, as it gave them
    if (result) result->written = out.written;
    if (!out.ok()) {
      if (!refusal_.empty()) return refused(refusal_, refusalTitle_);
      return refused(failure.empty() ? data::writerReason(out.message) : failure);
    }
    if (result) result->recnos = out.recnos;
    return common::Outcome::done();
  }

 private:
  common::Outcome refused(const std::string& why, const char* title = common::kErrorTitle) {
    return common::Outcome::refused(why, title);
  }

  // The stored rows every removal and rewrite names, and those of the
  // documents they belong to.
  void readStored() {
    data::TableVisit visit(mov_);
    const common::JournalBytes places(mov_.table().layout());
    for (const PostedDocument& d : p_.documents) {
      for (uint32_t rec : d.removed) readRecord(places, rec);
      for (const auto& [rec, row] : d.rewritten) readRecord(places, rec);
      if (d.head) readRecord(places, d.head->first);
    }
  }
  void readRecord(const common::JournalBytes& places, uint32_t rec) {
    if (before_.count(rec) || !mov_.goTo(rec) || mov_.deleted()) return;
    before_.emplace(rec, places.current(mov_));
  }

  // Every document as the posting would leave it, checked. Documents that
  // take their number are told apart by their order among those of the
  // same date and type.
  std::string validate() {
    // The rows are the posting's own and those of `kept`, looked at in place.
    std::map<std::pair<DocKey, int>, std::vector<const JournalRecord*>> after;
    std::vector<JournalRecord> kept;  // stored rows the posting leaves
    std::map<DocKey, int> numberless;
    std::set<DocKey> existing;
    for (const PostedDocument& d : p_.documents) {
      for (uint32_t rec : d.removed) replaced_.insert(rec);
      for (const auto& [rec, row] : d.rewritten) replaced_.insert(rec);
    }
    for (const auto& [rec, row] : before_) existing.insert(keyOf(row));
    std::vector<std::pair<DocKey, size_t>> keptOf;  // document, row of `kept`
    for (const DocKey& k : existing)
      for (auto& [rec, row] : storedDocument(mov_, k))
        if (!replaced_.count(rec)) {
          keptOf.emplace_back(k, kept.size());
          kept.push_back(std::move(row));
        }
    for (const auto& [k, i] : keptOf) after[{k, 0}].push_back(&kept[i]);
    for (const PostedDocument& d : p_.documents) {
      for (const auto& [rec, row] : d.rewritten) after[{keyOf(row), 0}].push_back(&row);
      if (d.added.empty()) continue;
      // A document that takes its number is told apart from the others of
      // its date and type by its order, whatever number its rows hold now.
      DocKey k = keyOf(d.added.front());
      if (d.takeNumber) std::get<2>(k) = padRight("?", 6);
      const int order = d.takeNumber ? numberless[k]++ : 0;
      for (const JournalRecord& row : d.added) {
        if (d.takeNumber) {
          DocKey own = keyOf(row);
          std::get<2>(own) = std::get<2>(k);
          after[{own, order}].push_back(&row);
        } else {
          after[{keyOf(row), order}].push_back(&row);
        }
      }
    }
    for (const auto& [k, rows] : after) {
      if (rows.empty()) continue;
      if (std::string why = documentProblem(k.first, rows, year_); !why.empty())
        return nameOf(k.first) + " non registrato: " + why + ".";
    }
    return {};
  }

  // Whether the posting touches any row, stored or new.
  bool touchesRows() const {
    if (!before_.empty()) return true;
    return std::any_of(p_.documents.begin(), p_.documents.end(),
                       [](const PostedDocument& d) { return !d.rewritten.empty() || !d.added.empty(); });
  }
  // The first row the posting touches, as stored and as it will be, that
  // `hit` holds for; nullptr when none.
  template <class Test>
  const JournalRecord* firstTouched(const Test& hit) const {
    for (const auto& [rec, row] : before_)
      if (hit(row)) return &row;
    for (const PostedDocument& d : p_.documents) {
      for (const auto& [rec, row] : d.rewritten)
        if (hit(row)) return &row;
      for (const JournalRecord& row : d.added)
        if (hit(row)) return &row;
    }
    return nullptr;
  }

  std::string closedOrFrozen() {
    if (!touchesRows()) return {};
    if (!p_.closingOfYear && JournalGateway::yearClosed(rt_)) return JournalGateway::closedYearText(year_);
    if (p_.frozen == FrozenMonths::KeepProgressives) return {};
    const std::optional<std::string> flags = MonthFreeze::flags(rt_);
    if (!flags) return {};
    const JournalRecord* frozen = firstTouched([&](const JournalRecord& r) {
      if (r.cls == 'F' || r.date.empty() || (year_ > 0 && r.date.year() != year_)) return false;
      return (*flags)[static_cast<size_t>(r.date.month() - 1)] != 'N';
    });
    if (!frozen) return {};
    return "Il mese " + frozen->date.format("mm/yyyy") + " \xE8 congelato: " + nameOf(keyOf(*frozen)) +
           " non registrato.\nPer registrarlo scongelare il mese (\"Mesi congelati\").";
  }

  // Each document that takes its number gets the next one of its type, past
  // those taken by the documents of this posting before it (in its month,
  // for a monthly type).
  void takeNumbers() {
    std::map<std::string, long long> taken;  // type and month -> the last number taken here
    for (PostedDocument& d : p_.documents) {
      if (!d.takeNumber || d.added.empty()) continue;
      const JournalRecord& head = d.added.front();
      const std::optional<TypeInfo> info = DocumentTypes::find(rt_, head.type);
      const std::string period = padRight(head.type, 2) + (info && !info->annual() ? head.date.format("mm") : "");
      long long number = std::stoll(Numbering::next(rt_, head.type, head.date));
      if (auto it = taken.find(period); it != taken.end()) number = std::max(number, it->second + 1);
      taken[period] = number;
      d.number = zeroPadded(number, 6);
      for (JournalRecord& r : d.added) r.number = d.number;
    }
  }

  std::string gather(data::Document& doc) {
    // The rows the progressives of frozen months follow, looked at in place.
    const bool keep = p_.frozen == FrozenMonths::KeepProgressives;
    std::vector<std::pair<uint32_t, const JournalRecord*>> removed;
    std::vector<const JournalRecord*> added;
    for (const PostedDocument& d : p_.documents) {
      for (const auto& [rec, row] : d.rewritten) {
        data::FieldValues f = common::fieldValues(row);
        if (d.head && d.head->first == rec)
          f.emplace_back(MovField::kCounter,
                         Value::text(std::string(1, master::nextCounter(counterText(d.head->second)[0]))));
        doc.replace("mov", rec, std::move(f));
        if (!keep) continue;
        if (auto b = before_.find(rec); b != before_.end()) removed.emplace_back(rec, &b->second);
        added.push_back(&row);
      }
      for (const JournalRecord& row : d.added) {
        doc.append("mov", newRowValues(row));
        if (keep) added.push_back(&row);
      }
      for (uint32_t rec : d.removed) {
        DocumentRemoval::addRemoval(doc, "mov", rec);
        if (!keep) continue;
        if (auto b = before_.find(rec); b != before_.end()) removed.emplace_back(rec, &b->second);
      }
    }
    if (keep) {
      if (const std::optional<std::string> flags = MonthFreeze::flags(rt_))
        if (std::string why = ProgressiveRule::keepFrozen(rt_, *flags, year_, removed, added, doc); !why.empty())
          return "Scrittura non eseguita: " + why + ".";
    }
    othersFrom_ = doc.size();
    doc.absorb(std::move(p_.others));
    return {};
  }

  // Under the locks: new numbers free, documents being edited unchanged.
  std::string underLocks() {
    for (const PostedDocument& d : p_.documents) {
      if (d.head) refusal_ = changedHead(*d.head);
      else if (d.removed.empty() && d.rewritten.empty() && !d.added.empty()) refusal_ = takenIdentity(d);
      if (!refusal_.empty()) return refusal_;
    }
    return {};
  }

  std::string changedHead(const std::pair<uint32_t, Value>& head) {
    mov_.goTo(head.first);
    if (!mov_.deleted() && counterText(mov_.value(MovField::kCounter)) == counterText(head.second)) return {};
    refusalTitle_ = master::kChangedTitle;
    return master::changedRecordText();
  }

  // A new document's identity is free: no stored row of its date + type +
  // number and, for an annual type, no head row of its type + number, but
  // those the posting itself removes or rewrites.
  std::string takenIdentity(const PostedDocument& d) {
    const DocKey k = keyOf(d.added.front());
    for (const auto& [rec, row] : storedDocument(mov_, k))
      if (!replaced_.count(rec))
        return nameOf(k) + " non registrato: il numero \xE8 gi\xE0 usato da un altro documento della stessa data.";
    const std::optional<TypeInfo> info = DocumentTypes::find(rt_, std::get<1>(k));
    if (info && !info->annual()) return {};
    if (std::optional<Date> stored = otherHeadDate(std::get<1>(k), std::get<2>(k)))
      return "Il numero " + std::string(trimRight(std::get<2>(k))) + " del tipo " + std::get<1>(k) +
             " \xE8 gi\xE0 usato dal documento del " + stored->format("dd/mm/yyyy") + ".";
    return {};
  }

  std::optional<Date> otherHeadDate(const std::string& type, const std::string& number) {
    data::TableVisit visit(mov_);
    mov_.setOrder(Numbering::kByNumber);
    const std::string key = type + number;
    for (mov_.seek(Value::text(key), true, false);
         !mov_.eof() && mov_.text(MovField::kType) + mov_.text(MovField::kNumber) == key; mov_.skip(1))
      if (!replaced_.count(mov_.recno())) return mov_.value(MovField::kDate).asDate();
    return std::nullopt;
  }

  Runtime& rt_;
  Posting& p_;
  dbf::WorkArea& mov_;
  const int year_;
  std::map<uint32_t, JournalRecord> before_;
  std::set<uint32_t> replaced_;  // stored records the posting removes or rewrites
  size_t othersFrom_ = 0;        // where the rows of the other tables begin in the write
  std::string refusal_;
  const char* refusalTitle_ = common::kErrorTitle;
};

}  // namespace

bool JournalGateway::yearClosed(Runtime& rt) {
  dbf::WorkArea* mov = data::openArea(rt, "mov");
  if (!mov) return false;
  // The closing is dated on the last day of the year.
  const Date end = DocumentTypes::currentYear(rt) > 0 ? DocumentTypes::yearEnd(rt) : Date();
  return hasDocumentOf(*mov, "BC", end) || hasDocumentOf(*mov, "WC", end);
}

std::string JournalGateway::closedYearText(int year) {
  const std::string y = year > 0 ? std::to_string(year) : std::string("corrente");
  return "L'anno " + y + " \xE8 chiuso: le scritture di chiusura sono gi\xE0 registrate e nessun movimento dell'anno "
         "pu\xF2 essere modificato.\nPer registrare ancora nell'anno usare \"Cancella bilancio di chiusura\", "
         "poi eseguire di nuovo la chiusura.";
}

data::WriteOutcome JournalGateway::trappedWrite(Runtime& rt, data::DocumentWriter& writer, const data::Document& doc,
                                                std::string& failure) {
  Runtime::HandlerScope trap(rt, [&failure](Runtime&, ErrorObject& e) -> std::optional<Value> {
    if (failure.empty()) failure = e.description.empty() ? e.summary() : e.description;
    return Value::logical(false);
  });
  return writer.write(doc);
}

common::Outcome JournalGateway::post(Runtime& rt, Posting& posting, PostResult* result) {
  dbf::WorkArea* mov = data::openArea(rt, "mov");
  if (!mov) return common::Outcome::refused("Archivio dei movimenti non aperto.");
  data::TableVisit keep(rt, "mov");
  return Post(rt, posting, *mov).run(result);
}

}  // namespace kob::journal
