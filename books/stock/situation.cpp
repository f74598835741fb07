// The stock situation of a period.
#include "books/stock/situation.h"

#include "books/journal/document_types.h"
#include "books/stock/stock_tables.h"
#include "platform/core/picture.h"
#include "platform/core/text.h"
#include "platform/lang/stdlib.h"
#include "vorlan/data/table_visit.h"

namespace kob::stock {
namespace {

// The last day of the given month, taken from Date::daysInMonth, so February follows the leap-year
// rule.
Date monthEnd(int year, int month) { return Date::fromYmd(year, month, Date::daysInMonth(year, month)); }

// The flags as the period sees them: a first month not begun on the 1st and
// a last month not ended on its last day count as open.
std::string periodFlags(Date from, Date to, std::string flags) {
  // Padding to twelve characters ensures that indexes 0 to 11 exist even when the stored flag text
  // is shorter.
  flags = padRight(flags, 12);
  // A period starting on 15 March sets index 2 to 'N', so that month is read from the rows rather
  // than from its frozen totals.
  if (from.day() != 1) flags[static_cast<size_t>(from.month() - 1)] = 'N';
  // An end date of 20 April sets index 3 to 'N'. An end date of 30 April equals monthEnd and
  // leaves the flag unchanged.
  if (to != monthEnd(to.year(), to.month())) flags[static_cast<size_t>(to.month() - 1)] = 'N';
  return flags;
}

}  // namespace

// Frozen totals come first and live rows are added on top of them. Party records are written
// before the balance check. Account records are moved onto their linked accounts only when the
// live rows balance.
SituationOutcome StockSituation::build(Runtime& rt, Date from, Date to, const std::string& flagText,
                                       const std::function<void(Date)>& onDate) {
  SituationOutcome out;
  dbf::WorkArea* mag = data::openArea(rt, "mag");
  dbf::WorkArea* mrg = data::openArea(rt, "mrg");
  dbf::WorkArea* mrm = data::openArea(rt, "mrm");
  dbf::WorkArea* mrs = data::openArea(rt, "mrs");
  dbf::WorkArea* mrd = data::openArea(rt, "mrd");
  dbf::WorkArea* mrt = data::openArea(rt, "mrt");
  // If any table is missing, nothing is read or written.
  if (!mag || !mrg || !mrm || !mrs || !mrd || !mrt)
    return {common::Outcome::refused("Archivi del magazzino non aperti."), {}, false, {}, {}};
  const std::string flags = periodFlags(from, to, flagText);
  StockSums sums;
  readFrozenAccounts(*mrg, from.month(), to.month(), flags, sums);
  readFrozenParties(*mrm, from.month(), to.month(), flags, sums);
  WarehouseTypes types(rt);
  StockSums live;
  // Only months flagged 'N' are read from `mag`, and every month is dated in from's year.
  for (int m = from.month(); m <= to.month(); ++m) {
    if (flags[static_cast<size_t>(m - 1)] != 'N') continue;
    // For a period from 15 March to 20 May, the rows read are 15–31 March, 1–30 April and 1–20
    // May.
    const Date a = m == from.month() ? from : Date::fromYmd(from.year(), m, 1);
    const Date b = m == to.month() ? to : monthEnd(from.year(), m);
    data::TableVisit visit(mag);
    readRows(*mag, a, b, types, live, onDate);
  }
  // Live totals are merged into the frozen ones. The balance test below looks only at the live
  // rows.
  for (const auto& [k, s] : live.accounts) sums.accounts[k].add(s);
  for (const auto& [k, s] : live.parties) sums.parties[k].add(s);
  // The `mrd` write happens before the balance test, so `mrd` is written in both outcomes.
  const bool written = writeParties(*mrd, sums);
  out.debit = Cents::whole(live.debit);
  out.credit = Cents::whole(live.credit);
  if (!live.balanced()) {
    out.unbalanced = true;
    out.failed = true;
    // Short-circuit evaluation means a failed account write skips the zap. The message is set only
    // when some write failed; otherwise the caller has only `unbalanced` to report.
    if (!writeAccounts(*mrs, sums, false) || !mrt->zap() || !written)
      out.message = "Situazione di magazzino non scritta.";
    return out;
  }
  // The moved totals are added onto the account records already in `sums`, so an account that also
  // has its own rows ends up with both amounts.
  for (const auto& [key, a] : onAccounts(rt, sums.accounts, out.notes)) sums.accounts[key].add(a);
  // A failed write keeps the notes but drops the debit, credit and unbalanced values.
  if (!written || !writeAccounts(*mrs, sums, true) || !writePeriod(*mrs, from, to) || !writeValuation(*mrt, sums))
    return {common::Outcome::refused("Situazione di magazzino non scritta."), out.notes, false, {}, {}};
  return out;
}

std::map<AccountKey, StockAmounts> StockSituation::onAccounts(Runtime& rt,
                                                             const std::map<AccountKey, StockAmounts>& records,
                                                             std::vector<std::string>& notes) {
  // Moved totals always carry a blank six-character third key part.
  const std::string blank(6, ' ');
  const std::string stockAccount = padRight(journal::DocumentTypes::autoAccount(rt, "002", false), 6);
  std::map<AccountKey, StockAmounts> moved;
  data::TableVisit ana(rt, "ana");
  for (const auto& [key, s] : records) {
    const std::string& kind = std::get<0>(key);
    // Article records are moved whole onto the stock account.
    if (kind == "M") {
      StockAmounts a = s;
      moved[{"G", stockAccount, blank}].add(a);
      continue;
    }
    // Records of any other kind, including "G" account records, are not moved.
    if (kind != "C" && kind != "F") continue;
    // Only the opening and period debit and credit are carried. Anything else StockAmounts holds
    // stays at its default.
    StockAmounts a;
    a.openDebit = s.openDebit;
    a.openCredit = s.openCredit;
    a.debit = s.debit;
    a.credit = s.credit;
    if (ana) ana->setOrder(1);
    // The search key is the kind followed by the code, for example "C" plus the six-character
    // party code.
    const bool found = ana && ana->seek(Value::text(kind + std::get<1>(key)), false, false) && ana->found();
    const std::string linked = found ? trimmed(ana->text("AGGANC")) : std::string();
    // A party that is found but has a blank AGGANC gets the "errato" note. A party not found gets
    // the "Non trovata" note. In both cases its amounts are dropped.
    if (linked.empty()) {
      notes.push_back((found ? "Conto di aggancio errato in anagrafica " : "Non trovata anagrafica ") + kind +
                      std::get<1>(key));
      continue;
    }
    // Parties that share a linked account accumulate into one entry.
    moved[{"G", padRight(linked, 6), blank}].add(a);
  }
  return moved;
}

std::string StockSituation::unbalancedText(Runtime& rt, const SituationOutcome& o) {
  auto shown = [&rt](Cents c) {
    // Amounts are formatted to two decimals through the picture; the third line shows debit minus
    // credit.
    return stdlib::transformText(rt, Value::number(c.amount(), 16, 2), Picture::parse("@E 99,999,999,999.99"));
  };
  return "\xA7" "Attenzione!\xA7La situazione di magazzino non quadra:\xA7" "Dare      := " + shown(o.debit) +
         "\xA7" "Avere     := " + shown(o.credit) + "\xA7" "Sbilancio := " + shown(o.debit - o.credit) + "\xA7";
}

}  // namespace kob::stock
