// The all-or-nothing write of a year-end document with the progressives of
// its frozen months.
#include "books/yearend/year_write.h"

#include <map>
#include <set>
#include <tuple>

#include "books/journal/month_freeze.h"
#include "platform/core/text.h"
#include "vorlan/data/document_writer.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"

namespace kob::yearend {
namespace {

using Key = std::tuple<std::string, std::string, std::string, std::string>;  // kind, code, sub, month (padded)

struct Sums {
  int64_t openDebit = 0, openCredit = 0, debit = 0, credit = 0;
  bool zero() const { return !openDebit && !openCredit && !debit && !credit; }
};

std::string month2(const Date& d) { return zeroPadded(d.month(), 2); }

Key keyOf(const JournalRecord& r) {
  return {common::fieldText(r.kind), padRight(r.code, 6), padRight(r.sub, 6), month2(r.date)};
}

// The types the month freeze leaves out of the progressives.
bool outsideFreeze(const JournalRecord& r) { return r.type == "BC" || r.type == "WC" || r.type == "W " || r.type == "WA"; }

// What the row adds to its progressives, `sign` +1 or -1.
void addRow(Sums& s, Sums& total, const JournalRecord& r, int sign) {
  const int64_t d = r.debit.count() * sign, c = r.credit.count() * sign;
  if (r.type == "BA" || r.type == "AP") {
    s.openDebit += d;
    s.openCredit += c;
  }
  if (outsideFreeze(r)) return;
  s.debit += d;
  s.credit += c;
  total.debit += d;
  total.credit += c;
}

Value amount(int64_t cents) { return Value::number(Cents::whole(cents).amount(), 13, 2); }

int64_t cents(dbf::WorkArea& a, const char* field) { return Cents::of(a.number(field)).count(); }

data::RowUpdate plus(const Sums& s) {
  return [s](dbf::WorkArea& a) -> data::FieldValues {
    return {{"ADARE", amount(cents(a, "ADARE") + s.openDebit)},
            {"AAVERE", amount(cents(a, "AAVERE") + s.openCredit)},
            {"DARE", amount(cents(a, "DARE") + s.debit)},
            {"AVERE", amount(cents(a, "AVERE") + s.credit)}};
  };
}

data::FieldValues fresh(const Key& k, const Sums& s) {
  return {{"CONTIP", Value::text(std::get<0>(k))}, {"CODICE", Value::text(std::get<1>(k))},
          {"SCONTO", Value::text(std::get<2>(k))}, {"MESE", Value::text(std::get<3>(k))},
          {"ADARE", amount(s.openDebit)},           {"AAVERE", amount(s.openCredit)},
          {"DARE", amount(s.debit)},                {"AVERE", amount(s.credit)}};
}

uint32_t progressiveRecord(dbf::WorkArea& prg, const Key& k) {
  prg.setOrder(1);
  const std::string key = std::get<0>(k) + std::get<1>(k) + std::get<2>(k) + std::get<3>(k);
  return prg.seek(Value::text(key), false, false) && prg.found() ? prg.recno() : 0;
}

// The keys of the counted rows that stay in the months of `months`.
std::set<Key> keysLeft(dbf::WorkArea& mov, int year, const std::set<int>& months, const std::set<uint32_t>& gone) {
  std::set<Key> out;
  for (int m : months) {
    const Date from = Date::fromYmd(year, m, 1), to = Date::fromYmd(year, m, Date::daysInMonth(year, m));
    for (const StoredRow& s : readRows(mov, from, to, countedRow))
      if (!gone.count(s.recno)) out.insert(keyOf(s.row));
  }
  return out;
}

}  // namespace

std::string YearWrite::addProgressives(data::Document& doc) {
  dbf::WorkArea* mov = data::openArea(rt_, "mov");
  std::optional<std::string> flags = journal::MonthFreeze::flags(rt_);
  if (!mov || !flags) return {};
  const int year = [&] {
    for (const StoredRow& s : removed_) return s.row.date.year();
    for (const JournalRecord& r : added_) return r.date.year();
    for (const Rewrite& w : rewritten_) return w.now.date.year();
    return 0;
  }();
  auto frozen = [&](const Date& d) { return !d.empty() && d.year() == year && (*flags)[d.month() - 1] != 'N'; };
  std::map<Key, Sums> delta;
  std::map<std::string, Sums> totals;
  std::set<Key> shrinking;
  std::set<int> months;
  std::set<uint32_t> gone;
  auto take = [&](const JournalRecord& r, int sign) {
    if (!countedRow(r) || !frozen(r.date)) return;
    // Closing and second-series rows add nothing to `prg`; their removal
    // still takes away the records the month's freeze keeps for them.
    if (sign > 0 && outsideFreeze(r)) return;
    Sums& s = delta[keyOf(r)];
    addRow(s, totals[month2(r.date)], r, sign);
    if (sign < 0) {
      shrinking.insert(keyOf(r));
      months.insert(r.date.month());
    }
  };
  for (const StoredRow& s : removed_) {
    take(s.row, -1);
    gone.insert(s.recno);
  }
  for (const Rewrite& w : rewritten_) {
    take(w.before.row, -1);
    take(w.now, +1);
  }
  for (const JournalRecord& r : added_) take(r, +1);
  if (delta.empty()) return {};
  if (!data::openArea(rt_, "prg")) {
    data::TableVisit keep(rt_, "mov", data::TableVisit::Keep::selection);
    if (!data::getArea(rt_, "prg", false, false)) return "archivio dei progressivi non aperto";
  }
  dbf::WorkArea* prg = data::openArea(rt_, "prg");
  if (!prg) return "archivio dei progressivi non aperto";
  data::TableVisit visit(*prg);
  std::set<Key> left;
  for (const Rewrite& w : rewritten_) left.insert(keyOf(w.now));
  for (const JournalRecord& r : added_) left.insert(keyOf(r));
  if (!shrinking.empty())
    for (const Key& k : keysLeft(*mov, year, months, gone)) left.insert(k);
  for (const auto& [k, s] : delta) {
    const uint32_t rec = progressiveRecord(*prg, k);
    if (rec && shrinking.count(k) && !left.count(k)) doc.erase(prg->alias(), rec);
    else if (rec) doc.update(prg->alias(), rec, plus(s));
    else if (left.count(k)) doc.append(prg->alias(), fresh(k, s));
  }
  for (const auto& [mm, s] : totals) {
    const Key k{"R", "000000", "      ", mm};
    if (const uint32_t rec = progressiveRecord(*prg, k)) doc.update(prg->alias(), rec, plus(s));
    else doc.append(prg->alias(), fresh(k, s));
  }
  return {};
}

common::Outcome YearWrite::write() {
  if (empty()) return common::Outcome::done();
  data::Document doc;
  for (const StoredRow& s : removed_) doc.erase("mov", s.recno);
  for (const Rewrite& w : rewritten_) doc.replace("mov", w.before.recno, common::fieldValues(w.now));
  for (const JournalRecord& r : added_) doc.append("mov", common::fieldValues(r));
  if (std::string why = addProgressives(doc); !why.empty())
    return common::Outcome::refused(step_ + " non eseguita: " + why + ".");
  std::string failure;
  data::WriteOutcome out;
  {
    Runtime::HandlerScope trap(rt_, [&failure](Runtime&, ErrorObject& e) -> std::optional<Value> {
      if (failure.empty()) failure = e.description.empty() ? e.summary() : e.description;
      return Value::logical(false);
    });
    out = data::DocumentWriter(rt_).write(doc);
  }
  if (out.ok()) return common::Outcome::done();
  if (failure.empty()) failure = data::writerReason(out.message);
  return common::Outcome::refused(step_ + " non eseguita: " + failure);
}

}  // namespace kob::yearend
