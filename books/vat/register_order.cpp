// The rows of the VAT registers, side by side, in the journal's first order.
#include "books/vat/register_order.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "books/common/journal_row.h"
#include "books/vat/journal_fields.h"
#include "books/vat/register_filter.h"
#include "platform/core/key_words.h"

namespace kob::vat {
namespace {

// A side's rows while they are gathered: each row's key (the journal's
// first, "dtos(data)+caus+ndoc+riga"), its day and the record. The key
// starts with the row's date, a valid one of the period: the rows are put
// in order day by day (a count per day), then each day's rows by the rest
// of the key.
struct Keys {
  static constexpr size_t kWords = 3;
  struct Entry {
    // The key's first twenty-four bytes, big-endian, zero past its end:
    // the date, the type, the number and the row letter end there.
    uint64_t head[kWords];
    // The rest of a longer key, in `text`.
    uint32_t offset, length, recno;
    uint32_t day;  // from the first day
  };
  Date first;   // the first day a row can have
  size_t days;  // how many days from there
  std::string text;
  std::vector<Entry> entries;

  Keys(Date from, Date to) : first(from), days(to < from ? 0 : static_cast<size_t>(to.julian() - from.julian()) + 1) {}

  // Adds record `recno` of key `key`, dated `d` (within the days).
  void add(std::string_view key, Date d, uint32_t recno) {
    Entry e{{0, 0, 0}, 0, 0, recno, static_cast<uint32_t>(d.julian() - first.julian())};
    const size_t n = std::min(key.size(), kWords * 8);
    for (size_t w = 0; w < kWords; ++w) e.head[w] = keyWord(key, w * 8);
    if (key.size() > n) {
      e.offset = static_cast<uint32_t>(text.size());
      e.length = static_cast<uint32_t>(key.size() - n);
      text.append(key.substr(n));
    }
    entries.push_back(e);
  }
  bool before(const Entry& a, const Entry& b) const {
    for (size_t w = 0; w < kWords; ++w)
      if (a.head[w] != b.head[w]) return a.head[w] < b.head[w];
    if ((a.length | b.length) != 0) {
      const int c = std::string_view(text).substr(a.offset, a.length).compare(std::string_view(text).substr(b.offset, b.length));
      if (c != 0) return c < 0;
    }
    return a.recno < b.recno;
  }
  // The records in key order, those of one key by number.
  std::vector<uint32_t> ordered() {
    auto less = [this](const Entry& a, const Entry& b) { return before(a, b); };
    if (!std::is_sorted(entries.begin(), entries.end(), less)) byDay(less);
    std::vector<uint32_t> out;
    out.reserve(entries.size());
    for (const Entry& e : entries) out.push_back(e.recno);
    return out;
  }

 private:
  // The entries by day (in the order they came within a day), then each
  // day's in key order.
  template <class Less>
  void byDay(Less less) {
    std::vector<uint32_t> end(days + 1, 0);  // past each day's entries, once counted
    for (const Entry& e : entries) ++end[e.day + 1];
    for (size_t d = 1; d <= days; ++d) end[d] += end[d - 1];
    std::vector<Entry> sorted(entries.size());
    for (const Entry& e : entries) sorted[end[e.day]++] = e;
    for (size_t d = 0, from = 0; d < days; from = end[d++]) {
      const auto b = sorted.begin() + static_cast<std::ptrdiff_t>(from), e = sorted.begin() + end[d];
      if (!std::is_sorted(b, e, less)) std::sort(b, e, less);
    }
    entries = std::move(sorted);
  }
};

// The walk of build(): which records the registers print, and the
// suspended sales. `Source` is the work area on the record, or the record's
// bytes when the fields read from them alone.
struct Walk {
  const JournalFields& f;
  const RegisterOrder::Period& period;
  Date yearStart;
  RegisterFilter ofRegister;
  std::vector<uint32_t>& suspended;
  // The rows of both sides: of the period and the year of its end.
  Keys purchases{std::max(period.first, yearStart), period.last}, sales{std::max(period.first, yearStart), period.last};
  std::string key;
  // The date of the last record read from its bytes, and those bytes.
  std::string lastRaw;
  Date lastDate;

  template <class Source>
  void take(uint32_t r, Source& src) {
    const Date d = date(src);
    if (d < yearStart || d > period.last) return;
    if (f.is(src, JournalFields::CODCDR, "VSOSP ")) suspended.push_back(r);
    if (d < period.first) return;
    const char cls = f.letter(src, JournalFields::CDOC);
    if (cls != 'A' && cls != 'V') return;
    const common::RowLetter letter = common::rowLetterOf(f.letter(src, JournalFields::RIGA));
    const common::RowLetter vatRow = cls == 'A' ? common::RowLetter::PurchaseVat : common::RowLetter::SalesVat;
    if ((letter != common::RowLetter::Head && letter != vatRow) || !accepts(src)) return;
    key.clear();
    for (JournalFields::Field field : {JournalFields::DATA, JournalFields::CAUS, JournalFields::NDOC, JournalFields::RIGA})
      f.appendText(src, field, key);
    (cls == 'A' ? purchases : sales).add(key, d, r);
  }
  Date date(dbf::WorkArea& mov) const { return f.date(mov, JournalFields::DATA); }
  // A record of the same date bytes as the one before has its date.
  Date date(std::string_view record) {
    const std::string_view raw = f.view(record, JournalFields::DATA);
    if (raw != lastRaw) {
      lastRaw.assign(raw);
      lastDate = f.date(record, JournalFields::DATA);
    }
    return lastDate;
  }
  bool accepts(dbf::WorkArea& mov) { return ofRegister.accepts(mov); }
  bool accepts(std::string_view record) {
    return !ofRegister.chosen() || ofRegister.acceptsType(std::string(f.view(record, JournalFields::CAUS)));
  }
};

}  // namespace

bool RegisterOrder::build(dbf::WorkArea& mov, const Period& period, std::vector<uint32_t>& suspended) {
  drop();
  const JournalFields f(mov);
  Walk walk{f, period, Date::fromYmd(period.last.year(), 1, 1), RegisterFilter(rt_, period.wantedRegister), suspended};
  const uint32_t count = mov.table().recCount();
  // The print reads the side's rows again, in their order.
  mov.table().expectRereads();
  if (f.readsBytes()) {
    // The records' bytes in runs, the area left where it stands.
    const size_t length = mov.table().layout().recordLength();
    for (uint32_t r = 1; r <= count;) {
      std::string_view run;
      if (!mov.recordRun(r, count, run)) return false;
      if (run.empty()) break;  // the file is shorter than its count: as far as it goes
      for (size_t at = 0; at < run.size(); at += length, ++r) {
        const std::string_view record = run.substr(at, length);
        walk.take(r, record);
      }
    }
  } else {
    for (uint32_t r = 1; r <= count; ++r) {
      if (!mov.goTo(r)) return false;
      walk.take(r, mov);
    }
  }
  purchases_ = walk.purchases.ordered();
  sales_ = walk.sales.ordered();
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
