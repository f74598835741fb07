// The warehouse progressive tables.
#include "books/stock/stock_tables.h"

#include <cmath>
#include <cstdlib>

#include "platform/core/cents.h"
#include "platform/core/text.h"

namespace kob::stock {
namespace {

void put(dbf::WorkArea& a, const char* f, int64_t cents, int width) {
  // The integer cents are turned back into an amount with two decimals in a field of the given
  // width.
  a.put(a.fieldPos(f) - 1, Value::number(Cents::whole(cents).amount(), width, 2));
}
void putText(dbf::WorkArea& a, const char* f, const std::string& v) { a.put(a.fieldPos(f) - 1, Value::text(v)); }

// A month counts when its MESE is within first..last and 1..12 and its flag is not 'N'. For
// example, with flags "SSN" and months 1 to 4, months 1 and 2 count, month 3 is flagged 'N', and
// month 4 has no flag.
bool frozenMonth(dbf::WorkArea& a, int first, int last, const std::string& flags) {
  const int m = std::atoi(a.text("MESE").c_str());
  return m >= first && m <= last && m >= 1 && m <= 12 && static_cast<size_t>(m) <= flags.size() &&
         flags[static_cast<size_t>(m - 1)] != 'N';
}

}  // namespace

// All seven fields, quantities included, are read as cents, which matches the hundredths scale of
// StockAmounts.
StockAmounts amountsOf(dbf::WorkArea& a) {
  StockAmounts s;
  s.openDebit = a.cents("ADARE").count();
  s.openQty = a.cents("QADARE").count();
  s.openCredit = a.cents("AAVERE").count();
  s.debit = a.cents("DARE").count();
  s.credit = a.cents("AVERE").count();
  s.qtyIn = a.cents("QDARE").count();
  s.qtyOut = a.cents("QAVERE").count();
  return s;
}

void putAmounts(dbf::WorkArea& a, const StockAmounts& s) {
  put(a, "ADARE", s.openDebit, 13);
  put(a, "QADARE", s.openQty, 12);
  put(a, "AAVERE", s.openCredit, 13);
  put(a, "DARE", s.debit, 13);
  put(a, "AVERE", s.credit, 13);
  put(a, "QDARE", s.qtyIn, 12);
  put(a, "QAVERE", s.qtyOut, 12);
}

StockMoves movesOf(const StockAmounts& a) {
  StockMoves m;
  // Quantities go back from hundredths to units, while the values stay in Cents; only the opening
  // debit and the incoming debit are taken as values.
  m.openQty = Cents::whole(a.openQty).amount();
  m.openValue = Cents::whole(a.openDebit);
  m.qtyIn = Cents::whole(a.qtyIn).amount();
  m.valueIn = Cents::whole(a.debit);
  m.qtyOut = Cents::whole(a.qtyOut).amount();
  return m;
}

void readFrozenAccounts(dbf::WorkArea& mrg, int first, int last, const std::string& flags, StockSums& sums) {
  for (mrg.goTop(); !mrg.eof(); mrg.skip(1)) {
    if (!frozenMonth(mrg, first, last, flags)) continue;
    const std::string kind = padRight(mrg.text("CONTIP"), 1), code = padRight(mrg.text("CODICE"), 6);
    // Month total records and kind "D" records are skipped.
    if (code == kMonthTotal || kind == "D") continue;
    sums.accounts[{kind, code, padRight(mrg.text("SCONTO"), 6)}].add(amountsOf(mrg));
  }
}

void readFrozenParties(dbf::WorkArea& mrm, int first, int last, const std::string& flags, StockSums& sums) {
  for (mrm.goTop(); !mrm.eof(); mrm.skip(1)) {
    if (!frozenMonth(mrm, first, last, flags)) continue;
    const std::string code = padRight(mrm.text("CODICE"), 6);
    if (code == kMonthTotal) continue;
    sums.parties[{code, padRight(mrm.text("CLIFOR"), 7)}].add(amountsOf(mrm));
  }
}

bool writeAccounts(dbf::WorkArea& mrs, const StockSums& sums, bool excess) {
  // The table is emptied before the append loop. A failed append or commit returns false, and the
  // records already appended are not removed.
  if (!mrs.zap()) return false;
  for (const auto& [key, s] : sums.accounts) {
    if (!mrs.append(false)) return false;
    putText(mrs, "CONTIP", std::get<0>(key));
    putText(mrs, "CODICE", std::get<1>(key));
    putText(mrs, "SCONTO", std::get<2>(key));
    putAmounts(mrs, s);
    if (excess) {
      // Only the net of debit and credit is kept, on one side. For example, debit 500 and credit
      // 200 give EDARE 300 and EAVERE 0; equal sides give 0 on both.
      put(mrs, "EDARE", s.debit > s.credit ? s.debit - s.credit : 0, 13);
      put(mrs, "EAVERE", s.debit > s.credit ? 0 : s.credit - s.debit, 13);
    }
  }
  return mrs.commit();
}

bool writeParties(dbf::WorkArea& mrd, const StockSums& sums) {
  if (!mrd.zap()) return false;
  for (const auto& [key, s] : sums.parties) {
    if (!mrd.append(false)) return false;
    putText(mrd, "CODICE", key.first);
    putText(mrd, "CLIFOR", key.second);
    putAmounts(mrd, s);
  }
  return mrd.commit();
}

bool writePeriod(dbf::WorkArea& mrs, Date first, Date last) {
  if (!mrs.append(false)) return false;
  // The dates are stored as the numbers of their yyyymmdd digits in the amount fields.
  mrs.put(mrs.fieldPos("DARE") - 1, Value::number(std::stod(first.dtos()), 13, 2));
  mrs.put(mrs.fieldPos("AVERE") - 1, Value::number(std::stod(last.dtos()), 13, 2));
  return mrs.commit();
}

std::optional<std::pair<Date, Date>> periodOf(dbf::WorkArea& mrs) {
  mrs.setOrder(1);
  // The period record must be the first record on order 1 and have a blank CONTIP. An empty table
  // or a non-blank first key gives nothing.
  if (!mrs.goTop() || mrs.eof() || !trimmed(mrs.text("CONTIP")).empty()) return std::nullopt;
  // The stored number is rounded back to its yyyymmdd digits, and an unreadable date gives
  // nothing.
  auto dateOf = [&](const char* f) { return Date::fromDtos(std::to_string(std::llround(mrs.number(f)))); };
  const Date a = dateOf("DARE"), b = dateOf("AVERE");
  if (a.empty() || b.empty()) return std::nullopt;
  return std::make_pair(a, b);
}

bool writeValuation(dbf::WorkArea& mrt, const StockSums& sums) {
  if (!mrt.zap()) return false;
  std::map<std::pair<std::string, std::string>, StockAmounts> articles;
  // Only kind M accounts are kept, and their sub-accounts are summed into one total per kind+code.
  for (const auto& [key, s] : sums.accounts)
    if (std::get<0>(key) == "M") articles[{std::get<0>(key), std::get<1>(key)}].add(s);
  for (const auto& [key, s] : articles) {
    if (!mrt.append(false)) return false;
    putText(mrt, "CONTIP", key.first);
    putText(mrt, "CODICE", key.second);
    putAmounts(mrt, s);
    put(mrt, "EDARE", s.debit > s.credit ? s.debit - s.credit : 0, 13);
    put(mrt, "EAVERE", s.debit > s.credit ? 0 : s.credit - s.debit, 13);
    putValuation(mrt, s);
  }
  return mrt.commit();
}

void putValuation(dbf::WorkArea& mrt, const StockAmounts& s) {
  // The closing quantity is stored back in hundredths, and the three valuations are stored as
  // amounts.
  const Valuation v = valueStock(movesOf(s));
  put(mrt, "QFIN", hundredths(v.closingQty), 12);
  put(mrt, "MEDIO", v.average.count(), 13);
  put(mrt, "FIFO", v.fifo.count(), 13);
  put(mrt, "LIFO", v.lifo.count(), 13);
}

bool addToRecord(dbf::WorkArea& t, const std::vector<std::pair<const char*, std::string>>& fields,
                 const StockAmounts& s) {
  std::string key;
  // The key is the field values joined in the order given, so each value must already have its
  // field's width for the seek to match.
  for (const auto& [name, value] : fields) key += value;
  t.setOrder(1);
  StockAmounts total = s;
  // An existing record gets the new amounts added to its own; a missing one is appended with its
  // key fields and takes `s` alone.
  if (t.seek(Value::text(key), false, false) && t.found()) {
    total.add(amountsOf(t));
  } else {
    if (!t.append(false)) return false;
    for (const auto& [name, value] : fields) putText(t, name, value);
  }
  putAmounts(t, total);
  return t.commit();
}

}  // namespace kob::stock
