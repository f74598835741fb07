// The order in memory of the VAT registers' rows.
#include "books/vat/register_order.h"

#include <memory>

#include "books/common/journal_row.h"
#include "books/vat/journal_fields.h"
#include "books/vat/register_filter.h"
#include "platform/dbf/work_areas.h"

namespace kob::vat {
namespace {

constexpr const char* kFile = "mem:_regiva.cdx";

// What the order's key and condition read; it lives as long as the order.
struct Walk {
  Walk(Runtime& rt, dbf::WorkArea& area, const RegisterOrder::Period& p)
      : mov(area), f(area), period(p), yearStart(Date::fromYmd(p.last.year(), 1, 1)), ofRegister(rt, p.wantedRegister) {}
  dbf::WorkArea& mov;
  const JournalFields f;
  const RegisterOrder::Period period;
  const Date yearStart;
  RegisterFilter ofRegister;
  std::vector<uint32_t> suspended;

  bool wanted() {
    const Date d = f.date(mov, JournalFields::DATA);
    if (d < yearStart || d > period.last) return false;
    if (f.text(mov, JournalFields::CODCDR) == "VSOSP ") suspended.push_back(mov.recno());
    if (d < period.first) return false;
    const char cls = f.letter(mov, JournalFields::CDOC);
    const common::RowLetter letter = common::rowLetterOf(f.letter(mov, JournalFields::RIGA));
    const common::RowLetter vatRow = cls == 'A' ? common::RowLetter::PurchaseVat : common::RowLetter::SalesVat;
    const bool ofSide = (cls == 'A' || cls == 'V') && (letter == common::RowLetter::Head || letter == vatRow);
    return ofSide && ofRegister.accepts(mov);
  }
  // Only asked for a wanted row, whose date is a valid one: its stored
  // text is its DTOS.
  Value key() {
    k.clear();
    f.appendText(mov, JournalFields::CDOC, k);
    f.appendText(mov, JournalFields::DATA, k);
    f.appendText(mov, JournalFields::CAUS, k);
    f.appendText(mov, JournalFields::NDOC, k);
    f.appendText(mov, JournalFields::RIGA, k);
    return Value::text(k);
  }
  std::string k;
};

}  // namespace

bool RegisterOrder::build(Runtime& rt, dbf::WorkArea& mov, const Period& period, std::vector<uint32_t>& suspended) {
  auto walk = std::make_shared<Walk>(rt, mov, period);
  dbf::IndexRequest request;
  request.file = kFile;
  request.tag = "REGIVA";
  request.key = "cdoc+dtos(data)+caus+ndoc+riga";
  request.forCond = "(cdoc=='A'.and.riga$'AI').or.(cdoc=='V'.and.riga$'AJ')";
  request.readyKey = [walk] { return walk->key(); };
  request.readyFor = [walk] { return Value::logical(walk->wanted()); };
  if (!mov.createIndex(request)) return false;
  suspended = walk->suspended;
  return true;
}

void RegisterOrder::side(dbf::WorkArea& mov, char cls) {
  const Value prefix = Value::text(std::string(1, cls));
  mov.setScope(prefix, prefix);
  (void)mov.goTop();
}

void RegisterOrder::drop(Runtime& rt) {
  // A memory file that is not there is not an error: nothing to free.
  std::error_code ec;
  (void)rt.service<dbf::WorkAreas>().fileSystem().eraseIfPresent(kFile, ec);
}

}  // namespace kob::vat
