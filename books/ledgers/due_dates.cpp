// The instalments of the due-date schedule.
#include "books/ledgers/due_dates.h"

#include <algorithm>

#include "books/common/journal_row.h"
#include "books/common/open_item_key.h"
#include "books/ledgers/instalments.h"
#include "books/ledgers/row_fields.h"
#include "books/payments/payments_names.h"
#include "books/warehouse/warehouse_names.h"
#include "platform/core/text.h"
#include "platform/dbf/work_areas.h"
#include "platform/lang/named_call.h"
#include "vorlan/data/table_visit.h"

namespace kob::ledgers {

using common::MovField;
using common::RowLetter;

namespace {

// The due-date order of `mov` walks by account; the head-row order seeks the invoice in `omov`.
constexpr int kDueByAccount = 2;
constexpr int kHeadRows = 3;

// Opening items count only with type "BA" or "AP". Every other row needs class "V" for customers
// or "A" for suppliers, and a due date on or after `from`.
bool outstanding(dbf::WorkArea& row, const std::string& party, Date from) {
  const std::string type = row.text(MovField::kType);
  if (common::rowLetterAt(row) == RowLetter::OpenItem) return type == "BA" || type == "AP";
  return row.text(MovField::kClass) == (party == "C" ? "V" : "A") && dateField(row, MovField::kDueDate) >= from;
}

// Where an item's amount, date and payment code come from.
struct Source {
  std::string alias;
  uint32_t recno = 0;
  Date start;
  Cents amount;
  std::string code;
};

// Takes the start date from the row's date, the amount as debit plus credit, and the payment code
// from the first 3 characters of the counterpart field.
Source sourceOf(dbf::WorkArea& row, const std::string& alias) {
  return {alias, row.recno(), dateField(row, MovField::kDate),
          row.cents(MovField::kDebit) + row.cents(MovField::kCredit),
          padRight(row.text(MovField::kCounterpart), 3).substr(0, 3)};
}

// The due dates of a payment code from a date; nothing when the function
// is not in the program.
std::optional<std::vector<Date>> dueDates(Runtime& rt, const std::string& code, Date start) {
  std::optional<Value> v = callIfRegistered(rt, warehouse::names::kGetScadPag, {Value::text(code), Value::date(start)});
  if (!v) return std::nullopt;
  std::vector<Date> out;
  if (const ArrayData* a = v->asArray())
    for (const Value& d : a->items)
      if (d.isDate() && !d.asDate().empty()) out.push_back(d.asDate());
  // An unusable or empty answer leaves one date, the start, so the split always has at least one
  // date.
  if (out.empty()) out.push_back(start);
  return out;
}

// Fills the shared schedule item by item. `toldDates_` makes sure the missing due-date function is
// reported only once per walk.
class Walk {
 public:
  Walk(Runtime& rt, DueSchedule& s, Date to) : rt_(rt), s_(s), to_(to) {}

  void item(dbf::WorkArea& row) {
    const std::optional<Cents> open = openAmount(rt_, row);
    // Without the payments function the schedule is marked failed with its message, and the item
    // adds nothing.
    if (!open) {
      s_.failed = true;
      s_.message = "Importo pagato delle partite: funzione non ancora disponibile.";
      return;
    }
    // An item already fully paid adds no instalment.
    if (*open == Cents()) return;
    const bool opening = common::rowLetterAt(row) == RowLetter::OpenItem;
    // Opening items take their amount, start date and code from the invoice in the previous year's
    // archive; other rows use themselves.
    std::optional<Source> src = opening ? previousInvoice(row) : sourceOf(row, "mov");
    if (!src) return;
    std::optional<std::vector<Date>> dates = dueDates(rt_, src->code, src->start);
    if (!dates) {
      if (!toldDates_) s_.stops.push_back("Scadenze dei tipi di pagamento: funzione non ancora disponibile.");
      toldDates_ = true;
      const Date due = dateField(row, MovField::kDueDate);
      // Without the due-date function the item falls back to a single date: its due date, or its
      // start when it has none.
      dates = std::vector<Date>{due.empty() ? src->start : due};
    }
    const Instalments split = splitOpenAmount(src->amount, *open, dates->size());
    for (size_t i = 0; i < split.amounts.size(); ++i) {
      const Date due = (*dates)[split.firstDate + i];
      // Instalments due after `to` are dropped. Each kept one records the alias and record number
      // of its source.
      if (due <= to_) s_.instalments.push_back({due, split.amounts[i], src->code, src->alias, src->recno});
    }
  }

 private:
  // Without `omov` the schedule notes the missing archive and uses the current row itself. When
  // the invoice is not found, a stop is added and the item is skipped.
  std::optional<Source> previousInvoice(dbf::WorkArea& row) {
    data::TableVisit omov(rt_, "omov");
    if (!omov) {
      s_.previousYearMissing = true;
      return sourceOf(row, "mov");
    }
    const books::OpenItemKey invoice = books::paidItemOf(common::journalRecordOf(row));
    omov->setOrder(kHeadRows);
    if (omov->seek(Value::text(invoice.reference()), false, false) && omov->found()) return sourceOf(*omov, "omov");
    s_.stops.push_back("Non trovato documento " + invoice.type + invoice.number + " del " +
                       invoice.date.format("dd/mm/yyyy") + "\nnegli archivi dell'esercizio precedente");
    return std::nullopt;
  }

  Runtime& rt_;
  DueSchedule& s_;
  Date to_;
  bool toldDates_ = false;
};

}  // namespace

// The open amount is debit plus credit less the paid amount that the payments function gives for
// the item's key. It is nullopt when that function is missing or answers with anything but a
// number.
std::optional<Cents> openAmount(Runtime& rt, dbf::WorkArea& row) {
  const Cents amount = row.cents(MovField::kDebit) + row.cents(MovField::kCredit);
  const std::string item = books::itemOf(common::journalRecordOf(row)).text();
  std::optional<Value> paid = callIfRegistered(rt, payments::names::kGetPagAut, {Value::text(item)});
  if (!paid || !paid->isNumber()) return std::nullopt;
  return amount - Cents::of(paid->asNumber());
}

DueSchedule dueSchedule(Runtime& rt, const std::string& party, Date from, Date to) {
  DueSchedule s;
  data::TableVisit mov(rt, "mov");
  if (!mov) return s;
  Walk walk(rt, s, to);
  mov->setOrder(kDueByAccount);
  // A soft seek on the party kind starts the walk. It ends when the kind changes or the schedule
  // is no longer ok.
  for ((void)mov->seek(Value::text(party), true, false); !mov->eof() && mov->text(MovField::kKind) == party && s.ok();
       mov->skip(1)) {
    if (!outstanding(*mov, party, from)) continue;
    // `item` may call functions that move `mov`, so the record is restored before the skip.
    const uint32_t at = mov->recno();
    walk.item(*mov);
    (void)mov->goTo(at);
  }
  // A stable sort by due date keeps the walk order among instalments due on the same day.
  std::stable_sort(s.instalments.begin(), s.instalments.end(),
                   [](const DueInstalment& a, const DueInstalment& b) { return a.due < b.due; });
  return s;
}

}  // namespace kob::ledgers
