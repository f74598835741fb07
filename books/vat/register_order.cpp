// The VAT registers' rows through the journal's first order.
#include "books/vat/register_order.h"

#include <memory>

#include "books/common/journal_row.h"
#include "books/vat/journal_fields.h"
#include "books/vat/register_filter.h"

namespace kob::vat {
namespace {

// The journal's first order: date, type, number, row letter.
constexpr int kJournalOrder = 1;

// What a side's filter reads; it lives as long as the filter.
struct SideRows {
  SideRows(Runtime& rt, dbf::WorkArea& area, char c, const std::string& wanted)
      : mov(area), f(area), cls(c), ofRegister(rt, wanted) {}
  dbf::WorkArea& mov;
  const JournalFields f;
  const char cls;
  RegisterFilter ofRegister;

  bool wanted() {
    if (f.letter(mov, JournalFields::CDOC) != cls) return false;
    const common::RowLetter letter = common::rowLetterOf(f.letter(mov, JournalFields::RIGA));
    const common::RowLetter vatRow = cls == 'A' ? common::RowLetter::PurchaseVat : common::RowLetter::SalesVat;
    return (letter == common::RowLetter::Head || letter == vatRow) && ofRegister.accepts(mov);
  }
};

void scope(dbf::WorkArea& mov, Date first, Date last) {
  mov.setScope(Value::text(first.dtos()), Value::text(last.dtos()));
}

}  // namespace

bool RegisterOrder::build(Runtime&, dbf::WorkArea& mov, const Period& period, std::vector<uint32_t>& suspended) {
  clear(mov);
  if (!mov.setOrder(kJournalOrder)) return false;
  const JournalFields f(mov);
  scope(mov, Date::fromYmd(period.last.year(), 1, 1), period.last);
  suspended.clear();
  for (mov.goTop(); !mov.eof(); mov.skip(1))
    if (f.text(mov, JournalFields::CODCDR) == "VSOSP ") suspended.push_back(mov.recno());
  // The suspended sales are looked into next, in other orders: no scope.
  clear(mov);
  return true;
}

void RegisterOrder::side(Runtime& rt, dbf::WorkArea& mov, const Period& period, char cls) {
  clear(mov);
  auto rows = std::make_shared<SideRows>(rt, mov, cls, period.wantedRegister);
  scope(mov, period.first, period.last);
  mov.setFilter("", [rows] { return Value::logical(rows->wanted()); });
  (void)mov.goTop();
}

void RegisterOrder::clear(dbf::WorkArea& mov) {
  mov.setFilter("");
  mov.setScope(Value(), Value());
}

}  // namespace kob::vat
