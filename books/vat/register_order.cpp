// The rows of the VAT registers, side by side, in the journal's first order.
#include "books/vat/register_order.h"

#include <algorithm>
#include <string_view>

#include "books/common/journal_row.h"
#include "books/vat/journal_fields.h"
#include "books/vat/register_filter.h"

namespace kob::vat {
namespace {

// A side's rows while they are gathered: each row's key (the journal's
// first, "dtos(data)+caus+ndoc+riga") side by side in one text, and the
// record.
struct Keys {
  struct Entry {
    // The key's first sixteen bytes, big-endian (the date, the type and the
    // number): most comparisons end there.
    uint64_t head[2];
    uint32_t offset, length, recno;
  };
  std::string text;
  std::vector<Entry> entries;

  uint64_t headOf(size_t from, size_t end) const {
    uint64_t h = 0;
    for (size_t b = from; b < from + 8; ++b) h = h << 8 | (b < end ? static_cast<unsigned char>(text[b]) : 0u);
    return h;
  }
  void add(const JournalFields& f, dbf::WorkArea& mov) {
    const size_t from = text.size();
    for (JournalFields::Field field : {JournalFields::DATA, JournalFields::CAUS, JournalFields::NDOC, JournalFields::RIGA})
      f.appendText(mov, field, text);
    const size_t end = text.size();
    entries.push_back({{headOf(from, end), headOf(from + 8, end)}, static_cast<uint32_t>(from),
                       static_cast<uint32_t>(end - from), mov.recno()});
  }
  // The records in key order, those of one key by number.
  std::vector<uint32_t> ordered() {
    auto rest = [this](const Entry& e) {
      return e.length > 16 ? std::string_view(text).substr(e.offset + 16, e.length - 16) : std::string_view();
    };
    auto before = [&rest](const Entry& a, const Entry& b) {
      if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
      if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
      const int c = rest(a).compare(rest(b));
      return c < 0 || (c == 0 && a.recno < b.recno);
    };
    if (!std::is_sorted(entries.begin(), entries.end(), before)) std::sort(entries.begin(), entries.end(), before);
    std::vector<uint32_t> out;
    out.reserve(entries.size());
    for (const Entry& e : entries) out.push_back(e.recno);
    return out;
  }
};

}  // namespace

bool RegisterOrder::build(dbf::WorkArea& mov, const Period& period, std::vector<uint32_t>& suspended) {
  drop();
  const JournalFields f(mov);
  const Date yearStart = Date::fromYmd(period.last.year(), 1, 1);
  RegisterFilter ofRegister(rt_, period.wantedRegister);
  Keys purchases, sales;
  const uint32_t count = mov.table().recCount();
  for (uint32_t r = 1; r <= count; ++r) {
    if (!mov.goTo(r)) return false;
    const Date d = f.date(mov, JournalFields::DATA);
    if (d < yearStart || d > period.last) continue;
    if (f.text(mov, JournalFields::CODCDR) == "VSOSP ") suspended.push_back(r);
    if (d < period.first) continue;
    const char cls = f.letter(mov, JournalFields::CDOC);
    if (cls != 'A' && cls != 'V') continue;
    const common::RowLetter letter = common::rowLetterOf(f.letter(mov, JournalFields::RIGA));
    const common::RowLetter vatRow = cls == 'A' ? common::RowLetter::PurchaseVat : common::RowLetter::SalesVat;
    if ((letter != common::RowLetter::Head && letter != vatRow) || !ofRegister.accepts(mov)) continue;
    (cls == 'A' ? purchases : sales).add(f, mov);
  }
  purchases_ = purchases.ordered();
  sales_ = sales.ordered();
  return true;
}

void RegisterOrder::side(dbf::WorkArea& mov, char cls) {
  printing_ = cls == 'A' ? &purchases_ : &sales_;
  at_ = 0;
  area_ = mov.number();
  table_ = &mov.table();
  (void)settle(mov);
}

std::optional<bool> RegisterOrder::next(dbf::WorkArea& area) {
  if (!printing_ || area.number() != area_ || &area.table() != table_) return std::nullopt;
  ++at_;
  return settle(area);
}

bool RegisterOrder::settle(dbf::WorkArea& area) {
  const bool hideDeleted = rt_.settings().deleted;
  const dbf::Evaluator& filter = area.filterBlock();
  for (; at_ < printing_->size(); ++at_) {
    if (!area.goTo((*printing_)[at_])) return false;
    if ((hideDeleted && area.deleted()) || (filter && !filter().asLogical())) continue;
    return true;
  }
  (void)area.goTo(area.table().recCount() + 1);
  return false;
}

void RegisterOrder::drop() {
  purchases_ = {};
  sales_ = {};
  printing_ = nullptr;
  at_ = 0;
  area_ = 0;
  table_ = nullptr;
}

}  // namespace kob::vat
