// The invoices of earlier years in this year's VAT registers.
#include "books/vat/earlier_invoices.h"

#include "books/common/journal_row.h"
#include "books/vat/payment_check.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::vat {

using common::MovField;

using common::PartyKind;
using common::RowLetter;

namespace {

// fieldPos counts from 1 while put counts from 0, hence the -1.
void put(dbf::WorkArea& a, const char* field, const Value& v) { a.put(a.fieldPos(field) - 1, v); }

char letterOf(bool customer) { return customer ? 'J' : 'I'; }

void notFound(Runtime& rt, const MemoReference& ref, int year) {
  forms::msgStop(rt, "Non trovato documento " + ref.type + ref.number + "\nnell'archivio movimenti dell'esercizio " +
                         std::to_string(year));
}

// The earlier invoice's VAT rows after the memo row just copied (record
// `head` of `copy`), each passed to `mark`; the memo row then becomes
// their head (row "A", the invoice's class, `makeHead`, `mark`). False when
// the copy could not be written; nothing found: reported, the memo row
// kept as it stands.
bool expand(Runtime& rt, dbf::WorkArea& copy, EarlierJournal& journal, const MemoReference& ref, bool customer,
            const std::function<void(dbf::WorkArea&)>& makeHead, const std::function<void(dbf::WorkArea&)>& mark) {
  // The head's record number is kept because copyRows appends after it, and the head is then
  // rewritten in place.
  const uint32_t head = copy.recno();
  const int rows = journal.copyRows(ref.date, ref.type, ref.number, letterOf(customer), copy, mark);
  if (rows < 0) return false;
  // A negative count means the copy failed; zero means the invoice was not found, and the memo row
  // stays as copied.
  if (rows == 0) {
    notFound(rt, ref, journal.year());
    return true;
  }
  if (!copy.goTo(head)) return false;
  put(copy, MovField::kLetter, Value::text(common::fieldText(RowLetter::Head)));
  put(copy, MovField::kClass, Value::text(customer ? "V" : "A"));
  makeHead(copy);
  // mark runs after makeHead, so on the head its fields win over makeHead's.
  mark(copy);
  return true;
}

}  // namespace

void relabelCollected(dbf::WorkArea& row, const std::string& p) {
  // p: invoice date, type, number, payment date, causal, number
  put(row, MovField::kRefType, Value::text(p.substr(8, 2)));
  put(row, MovField::kRefNumber, Value::text(p.substr(10, 6)));
  put(row, MovField::kRefDate, Value::date(Date::fromDtos(p.substr(0, 8))));
  put(row, MovField::kDate, Value::date(Date::fromDtos(p.substr(16, 8))));
  put(row, MovField::kType, Value::text("RV"));
  put(row, MovField::kNumber, Value::text(p.substr(26, 6)));
  put(row, MovField::kVatStatus, Value::text("VSOSPP"));
}

bool copyCashMemo(Runtime& rt, dbf::WorkArea& memo, dbf::WorkArea& copy, EarlierJournal& previous) {
  // The memo row is copied first, so it stands in `copy` even when it cannot be expanded.
  if (!EarlierJournal::copyRecord(memo, copy)) return false;
  // When the previous year's journal is not open, the row stays a plain memo row and the call
  // still succeeds.
  if (previous.state() != EarlierJournal::State::open) return true;
  const MemoReference ref = PaymentCheck::memoReference(memo);
  const bool customer = common::partyKindAt(memo) == PartyKind::Customer;
  const Date recorded = memo.get(memo.fieldPos(MovField::kRefDate) - 1).asDate();
  // The memo's own reference date is preferred, and the descriptor's date is used only when that
  // field is empty.
  const Date date = recorded.empty() ? ref.date : recorded;
  auto mark = [](dbf::WorkArea& row) { put(row, MovField::kVatStatus, Value::text("IVACAS")); };
  auto makeHead = [&](dbf::WorkArea& row) {
    put(row, MovField::kDate, Value::date(date));
    put(row, MovField::kType, Value::text(ref.type));
    put(row, MovField::kNumber, Value::text(ref.number));
  };
  return expand(rt, copy, previous, ref, customer, makeHead, mark);
}

bool copyCollectedMemo(Runtime& rt, dbf::WorkArea& memo, dbf::WorkArea& copy, const std::string& descriptor) {
  if (!EarlierJournal::copyRecord(memo, copy)) return false;
  const MemoReference ref = PaymentCheck::memoReference(memo);
  const int year = ref.date.year();
  // The journal of the invoice's own year is opened here, so collections of different years can
  // each find their invoice.
  EarlierJournal journal(rt, year);
  if (journal.state() == EarlierJournal::State::noFolder) {
    forms::msgStop(rt, "Riscossa fattura sospesa relativa\nall'esercizio " + std::to_string(year) +
                           "\ni cui archivi non sono presenti");
    // A missing folder or journal is reported, and true is returned so the caller goes on with the
    // memo row left as it is.
    return true;
  }
  if (journal.state() == EarlierJournal::State::notOpened) {
    forms::msgStop(rt, "Non trovato archivio movimenti\ndell'esercizio " + std::to_string(year) + "\nnel percorso " +
                           journal.folder());
    return true;
  }
  const std::string party = memo.text(MovField::kKind) + memo.text(MovField::kCode);
  auto makeHead = [&party](dbf::WorkArea& row) { put(row, MovField::kDescr, Value::text(party)); };
  // Every copied VAT row and then the head become part of the collection's "RV" document.
  auto mark = [&descriptor](dbf::WorkArea& row) { relabelCollected(row, descriptor); };
  return expand(rt, copy, journal, ref, common::partyKindAt(memo) == PartyKind::Customer, makeHead, mark);
}

}  // namespace kob::vat
