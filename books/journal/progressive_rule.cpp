// The progressives of a frozen month: what a row adds, and the changes of
// `prg` that keep a frozen month equal to its rows after a write.
#include "books/journal/progressive_rule.h"

#include "books/common/journal_bytes.h"
#include "books/journal/numbering.h"
#include "platform/core/cents.h"
#include "platform/core/text.h"
#include "vorlan/data/table_open.h"
#include "vorlan/data/table_visit.h"

namespace kob::journal {
namespace {

using Key = std::pair<ProgressiveAccount, std::string>;  // account, month

// The MESE text of a date's month, two digits with a leading zero: a March date gives "03", the
// form `prg` keys and totals use.
std::string month2(const Date& d) { return zeroPadded(d.month(), 2); }

// Turns cents into a number Value of width 13 with 2 decimals: 12345 cents becomes 123.45.
Value amount(int64_t cents) { return Value::number(Cents::whole(cents).amount(), 13, 2); }

// Builds an update that raises a record's four sums by `s`; the lambda holds its own copy of `s`.
data::RowUpdate plus(const ProgressiveSums& s) {
  return [s](dbf::WorkArea& a) -> data::FieldValues {
    // Each field's current value is read in cents when the document applies the update, and the
    // delta is added to it: a DARE of 100.00 with a debit delta of -2500 becomes 75.00.
    return {{"ADARE", amount(a.cents("ADARE").count() + s.openDebit)},
            {"AAVERE", amount(a.cents("AAVERE").count() + s.openCredit)},
            {"DARE", amount(a.cents("DARE").count() + s.debit)},
            {"AVERE", amount(a.cents("AVERE").count() + s.credit)}};
  };
}

// Finds the record of an account and month in order 1 of `prg`, keyed kind + code + sub + month,
// which is 1 + 6 + 6 + 2 characters. It returns 0 when there is no match. The order is changed
// here and not put back; keepFrozen's visit of `prg` restores it.
uint32_t recordOf(dbf::WorkArea& prg, const Key& k) {
  prg.setOrder(1);
  const auto& [kind, code, sub] = k.first;
  return prg.seek(Value::text(kind + code + sub + k.second), false, false) && prg.found() ? prg.recno() : 0;
}

// The accounts of the counted rows of `months` that stay after the write.
std::set<Key> keysLeft(dbf::WorkArea& mov, int year, const std::set<int>& months, const std::set<uint32_t>& gone) {
  std::set<Key> out;
  data::TableVisit visit(mov);
  // The date order lets each month be read as one run of rows, starting at its first day.
  mov.setOrder(Numbering::kByDate);
  const common::JournalBytes places(mov.table().layout());
  for (int m : months) {
    const std::string mm = zeroPadded(m, 2);
    for (mov.seek(Value::text(Date::fromYmd(year, m, 1).dtos()), true, false); !mov.eof(); mov.skip(1)) {
      const common::JournalRecord r = places.current(mov);
      // The scan stops at the first row with no date or with a date in another month, so only that
      // month's rows are read.
      if (r.date.empty() || r.date.year() != year || r.date.month() != m) break;
      // Rows removed by this write are skipped through `gone`. An account whose only rows in the
      // month are being deleted is therefore not counted as left.
      if (ProgressiveRule::counted(r) && !gone.count(mov.recno())) out.insert({ProgressiveRule::accountOf(r), mm});
    }
  }
  return out;
}

}  // namespace

// Only rows of class A, V or P count, and only when their letter is neither outside the totals nor
// a description row.
bool ProgressiveRule::counted(const common::JournalRecord& r) {
  return (r.cls == 'A' || r.cls == 'V' || r.cls == 'P') && !common::outsideTotals(r.letter) &&
         r.letter != common::RowLetter::Description;
}

bool ProgressiveRule::closingType(const std::string& type) {
  return type == "BC" || type == "WC" || type == "W " || type == "WA";
}

// The code and sub are padded to 6 so that the tuple matches the key layout of `prg` order 1.
ProgressiveAccount ProgressiveRule::accountOf(const common::JournalRecord& r) {
  return {common::fieldText(r.kind), padRight(r.code, 6), padRight(r.sub, 6)};
}

ProgressiveAccount ProgressiveRule::totalAccount() { return {"R", "000000", std::string(6, ' ')}; }

// `sign` is +1 to add a row and -1 to take it away. Opening rows ("BA", "AP") also reach DARE and
// AVERE, so ADARE and AAVERE are a part of DARE and AVERE. Example: a "BA" row with a debit of
// 1000 cents and sign +1 adds 1000 to openDebit, to debit and to total.debit. The month's total
// never receives opening sums.
void ProgressiveRule::add(ProgressiveSums& s, ProgressiveSums& total, const common::JournalRecord& r, int sign) {
  const int64_t d = r.debit.count() * sign, c = r.credit.count() * sign;
  if (r.type == "BA" || r.type == "AP") {
    s.openDebit += d;
    s.openCredit += c;
  }
  // A closing row stops here, so it changes neither the account's DARE and AVERE nor the month's
  // total.
  if (closingType(r.type)) return;
  s.debit += d;
  s.credit += c;
  total.debit += d;
  total.credit += c;
}

// The complete record for an account and month that has no record yet, with the sums written as
// they are.
data::FieldValues ProgressiveRule::fields(const ProgressiveAccount& a, const std::string& month,
                                          const ProgressiveSums& s) {
  return {{"CONTIP", Value::text(std::get<0>(a))}, {"CODICE", Value::text(std::get<1>(a))},
          {"SCONTO", Value::text(std::get<2>(a))}, {"MESE", Value::text(month)},
          {"ADARE", amount(s.openDebit)},           {"AAVERE", amount(s.openCredit)},
          {"DARE", amount(s.debit)},                {"AVERE", amount(s.credit)}};
}

std::string ProgressiveRule::keepFrozen(Runtime& rt, const std::string& flags, int year,
                                        const std::vector<std::pair<uint32_t, const common::JournalRecord*>>& removed,
                                        const std::vector<const common::JournalRecord*>& added, data::Document& doc) {
  // A date is frozen when it falls in `year`, `flags` has at least 12 characters, and that month's
  // flag is not 'N'. A March date reads flags[2].
  auto frozen = [&](const Date& d) {
    return !d.empty() && d.year() == year && flags.size() >= 12 && flags[static_cast<size_t>(d.month() - 1)] != 'N';
  };
  // `delta` holds the change per account and month. `totals` holds the change per month for its
  // "R" record.
  std::map<Key, ProgressiveSums> delta;
  std::map<std::string, ProgressiveSums> totals;
  // `shrinking` holds the keys that lose a row in this write. `left` holds the keys that still
  // have at least one row after it.
  std::set<Key> shrinking, left;
  std::set<int> months;
  std::set<uint32_t> gone;
  auto take = [&](const common::JournalRecord& r, int sign) {
    if (!counted(r) || !frozen(r.date)) return;
    const Key k{accountOf(r), month2(r.date)};
    // An added row marks its key as left even when it is a closing row, so the account keeps or
    // gets its record in that month.
    if (sign > 0) left.insert(k);
    // A closing row adds nothing; its removal still takes away the record
    // the month's freeze keeps for its account.
    if (sign > 0 && closingType(r.type)) return;
    add(delta[k], totals[k.second], r, sign);
    // Only removals record the months that must be read again, because only a removal can leave an
    // account with no row.
    if (sign < 0) {
      shrinking.insert(k);
      months.insert(r.date.month());
    }
  };
  for (const auto& [recno, r] : removed) {
    take(*r, -1);
    gone.insert(recno);
  }
  for (const common::JournalRecord* r : added) take(*r, +1);
  // No counted row of a frozen month is touched, so nothing is changed and no table is opened.
  if (delta.empty()) return {};
  dbf::WorkArea* mov = data::openArea(rt, "mov");
  // When `prg` is not open it is opened through getArea, while the visit keeps `mov` selected. If
  // that fails, the Italian reason is returned.
  if (!data::openArea(rt, "prg")) {
    data::TableVisit keep(rt, "mov", data::TableVisit::Keep::selection);
    if (!data::getArea(rt, "prg", false, false)) return "archivio dei progressivi non aperto";
  }
  dbf::WorkArea* prg = data::openArea(rt, "prg");
  if (!prg || !mov) return "archivio dei progressivi non aperto";
  // The visit puts back the order and place of `prg` that recordOf changes.
  data::TableVisit visit(*prg);
  // The stored rows of the affected months are read only when something was removed, to find which
  // shrinking accounts still have rows.
  if (!shrinking.empty())
    for (const Key& k : keysLeft(*mov, year, months, gone)) left.insert(k);
  for (const auto& [k, s] : delta) {
    const uint32_t rec = recordOf(*prg, k);
    // A record is erased when its key lost rows and none are left. Otherwise an existing record is
    // raised or lowered by the delta. A new key with rows gets an appended record. A key with no
    // record and no rows left is skipped.
    if (rec && shrinking.count(k) && !left.count(k)) doc.erase(prg->alias(), rec);
    else if (rec) doc.update(prg->alias(), rec, plus(s));
    else if (left.count(k)) doc.append(prg->alias(), fields(k.first, k.second, s));
  }
  // Each touched month's total record is updated, or appended when missing, even if an account
  // record of that month was just erased.
  for (const auto& [mm, s] : totals) {
    const Key k{totalAccount(), mm};
    if (const uint32_t rec = recordOf(*prg, k)) doc.update(prg->alias(), rec, plus(s));
    else doc.append(prg->alias(), fields(k.first, mm, s));
  }
  // An empty text means the changes were added to `doc`.
  return {};
}

}  // namespace kob::journal
