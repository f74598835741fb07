// Building and saving the payment of an invoice with a withholding.
#include "books/withholding/withholding_payment.h"

#include <algorithm>
#include <string>
#include <vector>

#include "books/common/journal_row.h"
#include "books/common/open_item_key.h"
#include "books/journal/document_types.h"
#include "books/journal/edit_rows.h"
#include "books/journal/journal_save.h"
#include "books/withholding/withholding_row.h"
#include "platform/core/number.h"
#include "platform/lang/variables.h"
#include "vorlan/data/table_visit.h"
#include "vorlan/forms/message/msgbox.h"

namespace kob::withholding {

using common::MovField;
using common::PartyKind;
using common::RowLetter;

namespace {

using books::OpenItemKey;

constexpr int kByDate = 1;       // mov1: date + type + number + letter
constexpr int kByReference = 5;  // mov5: reference type + number + date + account

// The document key is the date as dtos, then the type, then the number. This is the prefix that
// the date order is sought on.
std::string documentOf(dbf::WorkArea& mov) {
  return mov.value(MovField::kDate).asDate().dtos() + mov.text(MovField::kType) + mov.text(MovField::kNumber);
}

// The reference (type + number + date) of the item the row of `mov` settles.
std::string paidReference(dbf::WorkArea& mov) { return books::paidItemOf(common::journalRecordOf(mov)).reference(); }

// The B row that records the item's withholding: the one of the item's own
// document, or for an L row the one of the opening document whose
// reference is the item. 0 when there is none.
uint32_t withholdingRecord(dbf::WorkArea& mov, const OpenItemKey& item, bool openingRow) {
  const std::string doc = documentOf(mov);
  mov.setOrder(kByDate);
  // B rows of a document sit together after its earlier letters, so the first row that is not B
  // ends the search. The loop moves mov and changes its order.
  for (mov.seek(Value::text(doc + "B"), true, false); !mov.eof() && documentOf(mov) == doc; mov.skip(1)) {
    if (common::rowLetterAt(mov) != RowLetter::Withholding) break;
    if (!openingRow) return mov.recno();
    // For an L row, a B row counts only when the item it settles has the item's reference.
    if (paidReference(mov) == item.reference()) return mov.recno();
  }
  return 0;
}

bool attached(Runtime& rt, const OpenItemKey& item) {
  Value list = rt.service<Variables>().value("ARITEN");
  // ARITEN holds {item text, record} pairs. Entries of any other shape are skipped.
  if (ArrayData* a = list.asArray())
    for (const Value& e : a->items)
      if (ArrayData* pair = e.asArray(); pair && !pair->items.empty() && pair->items[0].isText() &&
                                         pair->items[0].textCopy() == item.text())
        return true;
  return false;
}

void attach(Runtime& rt, const OpenItemKey& item, uint32_t record) {
  Value list = rt.service<Variables>().value("ARITEN");
  Value entry = Value::array({Value::text(item.text()), Value::number(record)});
  // When ARITEN is not yet an array, it is replaced by a one-entry array.
  if (ArrayData* a = list.asArray()) a->items.push_back(entry);
  else rt.service<Variables>().assign("ARITEN", Value::array({entry}));
}

journal::EditRow ledgerRow(Runtime& rt, const char* automatic, const std::string& side, double amount,
                           const std::string& descr) {
  journal::EditRow r;
  r.kind = "G";
  // The account is the automatic account of that code. The amount is rounded to cents here, so the
  // rows sum in cents.
  r.code = journal::DocumentTypes::autoAccount(rt, automatic);
  r.side = side;
  r.amount = roundHalfAway(amount, 2);
  r.descr = descr;
  return r;
}

// The sub-account of the invoice's first J row, for the cash row of company 777.
std::string firstRevenueSub(dbf::WorkArea& mov, const std::string& doc) {
  mov.setOrder(kByDate);
  // The sub-account is empty when the invoice has no J row.
  if (mov.seek(Value::text(doc + "J"), false, false) && mov.found()) return mov.text(MovField::kSub);
  return {};
}

}  // namespace

Date WithholdingPayment::dueDate(Date date, int day) {
  // An empty date stays empty. Otherwise the due date is that day of the next month, with December
  // rolling into January of the next year.
  if (date.empty()) return Date();
  int y = date.year(), m = date.month() + 1;
  if (m > 12) {
    m = 1;
    ++y;
  }
  // The day is clamped to the month's length, so day 31 after a January date gives the last day of
  // February.
  return Date::fromYmd(y, m, std::min(day, Date::daysInMonth(y, m)));
}

bool WithholdingPayment::prepare(Runtime& rt) {
  dbf::WorkArea* tmov = data::openArea(rt, "tmov");
  data::TableVisit mov(rt, "mov");
  if (!mov || !tmov || mov->eof()) return false;
  // The row at mov's current record is the one being paid; its party side chooses the sides of
  // every row built below.
  const bool customer = common::partyKindAt(*mov) == PartyKind::Customer;
  const bool openingRow = common::rowLetterAt(*mov) == RowLetter::OpenItem;
  const OpenItemKey item = books::itemOf(common::journalRecordOf(*mov));
  const std::string r = item.description();
  // A second payment of the same item in the current document is refused before anything is built.
  if (attached(rt, item)) {
    forms::msgStop(rt, "Ritenuta gi\xE0 presente nel documento corrente");
    return false;
  }
  journal::EditRow party;
  party.kind = item.kind;
  party.code = item.code;
  party.sub = mov->text(MovField::kSub);
  // The party row closes the item on the opposite side: a customer's debit is credited ("A"), a
  // supplier's credit is debited ("D").
  party.side = customer ? "A" : "D";
  party.amount = mov->number(customer ? MovField::kDebit : MovField::kCredit);
  party.refDate = item.date;
  party.refType = item.type;
  party.refNumber = item.number;
  party.descr = r;
  // The document key is taken before withholdingRecord() moves mov.
  const std::string doc = documentOf(*mov);
  const uint32_t b = withholdingRecord(*mov, item, openingRow);
  if (!b) {
    forms::msgStop(rt, "Non trovata ritenuta", "ERRORE");
    // When no B row is found, the temporary rows are emptied, so no partial payment is left
    // behind.
    tmov->zap();
    return false;
  }
  mov->goTo(b);
  const WithholdingValues w = WithholdingRow::read(*mov);
  // The item is recorded in ARITEN with its B record, which transfer() later receives back as its
  // entry.
  attach(rt, item, b);

  const Date paid = rt.service<Variables>().value("MDATA").asDate();
  const std::string onWithholding = "Ritenute su " + r.substr(5);
  std::vector<journal::EditRow> rows{party};
  // The cash row gets what remains after the withholdings: 1220 paid with 200 withheld gives a
  // cash row of 1020.
  double cash = party.amount;
  if (w.withheld != 0) {
    // For a customer, the withholding is debited on automatic account 022; for a supplier, it is
    // credited on 007. It is due on the 15th of the month after MDATA.
    journal::EditRow t = ledgerRow(rt, customer ? "022" : "007", customer ? "D" : "A", w.withheld, onWithholding);
    t.dueDate = dueDate(paid, 15);
    rows.push_back(t);
    cash -= w.withheld;
  }
  // The other withholding is booked only on the supplier side, credited on 009 and due on the
  // 20th.
  if (!customer && w.otherWithheld != 0) {
    journal::EditRow c = ledgerRow(rt, "009", "A", w.otherWithheld, onWithholding);
    c.dueDate = dueDate(paid, 20);
    rows.push_back(c);
    cash -= w.otherWithheld;
  }
  journal::EditRow money = ledgerRow(rt, "001", customer ? "D" : "A", cash, r);
  if (rt.service<Variables>().text("CODAZ") == "777") money.sub = firstRevenueSub(*mov, doc);
  rows.push_back(money);
  // The rows go to tmov in order: party, withholding, other withholding, cash. They are then
  // committed together.
  for (const journal::EditRow& row : rows) journal::appendEditRow(*tmov, row);
  tmov->commit();
  return true;
}

WithholdingCopy WithholdingPayment::transfer(Runtime& rt, const Value& entry) {
  WithholdingCopy out;
  ArrayData* pair = entry.asArray();
  // An entry that is not {text, number} gives a refusal rather than an empty copy.
  if (!pair || pair->items.size() < 2 || !pair->items[0].isText()) {
    out.refusal = "Ritenuta non copiata sul pagamento.";
    return out;
  }
  const OpenItemKey item = OpenItemKey::parse(pair->items[0].textCopy());
  const uint32_t source = static_cast<uint32_t>(pair->items[1].asNumber());
  const journal::DocumentWrite w = journal::JournalSave::request(rt);
  // A copy is due only when some row of the payment being saved refers to the item. Otherwise the
  // empty result means nothing to copy.
  const bool refers = std::any_of(w.rows.begin(), w.rows.end(), [&item](const journal::EditRow& r) {
    return OpenItemKey{r.refType, r.refNumber, r.refDate, r.kind, r.code}.text() == item.text();
  });
  if (!refers) return out;
  const std::string payment = w.key.text();
  data::TableVisit mov(rt, "mov");
  if (!mov) {
    out.refusal = "Archivio dei movimenti non aperto.";
    return out;
  }
  mov->setOrder(kByDate);
  for (mov->seek(Value::text(payment + "B"), true, false); !mov->eof() && documentOf(*mov) == payment; mov->skip(1))
    if (common::rowLetterAt(*mov) == RowLetter::Withholding && paidReference(*mov) == item.reference()) return out;
  // The source must still exist, not be deleted, and be a B row.
  if (!mov->goTo(source) || mov->deleted() || common::rowLetterAt(*mov) != RowLetter::Withholding) {
    out.refusal = "Non trovata ritenuta";
    return out;
  }
  // The loop runs over fields 1-based while get() takes 0-based indexes. Every field except the
  // counter is copied.
  for (int i = 1; i <= mov->fieldCount(); ++i) {
    const std::string name = mov->table().layout().fields()[i - 1].name;
    if (name != MovField::kCounter) out.fields.emplace_back(name, mov->get(i - 1));
  }
  // These fields take the payment's identity, class "P", the saving user and the reference of the
  // item settled.
  const data::FieldValues identity{{MovField::kDate, Value::date(w.key.date)},
                                   {MovField::kType, Value::text(w.key.type)},
                                   {MovField::kNumber, Value::text(w.key.number)},
                                   {MovField::kClass, Value::text("P")},
                                   {MovField::kUser, Value::text(w.user)},
                                   {MovField::kRefDate, Value::date(item.date)},
                                   {MovField::kRefNumber, Value::text(item.number)},
                                   {MovField::kRefType, Value::text(item.type)}};
  // Only fields already copied are overwritten; an identity field absent from the layout is not
  // added.
  for (const auto& f : identity)
    for (auto& c : out.fields)
      if (c.first == f.first) c.second = f.second;
  out.source = source;
  return out;
}

}  // namespace kob::withholding
