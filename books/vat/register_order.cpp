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
    uint64_t head;  // the key's first eight bytes, big-endian: the date
    uint32_t offset, length, recno;
  };
  std::string text;
  std::vector<Entry> entries;

  void add(const JournalFields& f, dbf::WorkArea& mov) {
    const size_t from = text.size();
    for (JournalFields::Field field : {JournalFields::DATA, JournalFields::CAUS, JournalFields::NDOC, JournalFields::RIGA})
      f.appendText(mov, field, text);
    uint64_t head = 0;
    for (size_t b = from; b < from + 8; ++b) head = head << 8 | (b < text.size() ? static_cast<unsigned char>(text[b]) : 0u);
    entries.push_back({head, static_cast<uint32_t>(from), static_cast<uint32_t>(text.size() - from), mov.recno()});
  }
  // The records in key order, those of one key by number.
  std::vector<uint32_t> ordered() {
    auto key = [this](const Entry& e) { return std::string_view(text).substr(e.offset, e.length); };
    auto before = [&key](const Entry& a, const Entry& b) {
      if (a.head != b.head) return a.head < b.head;
      const int c = key(a).compare(key(b));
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
