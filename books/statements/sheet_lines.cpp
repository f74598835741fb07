// The lines of a section of the balance sheets.
#include "books/statements/sheet_lines.h"

#include <algorithm>

namespace kob::statements {
namespace {

bool qualifies(const ExcessRecord& r, const SheetChart& chart, const SheetChoice& c) {
  // A type carried by the record wins over the chart's; only its first character is matched
  // against c.types, and a record with no type from either source is left out.
  const std::string type = r.type.empty() ? chart.type(r.code) : r.type;
  if (type.empty() || c.types.find(type[0]) == std::string::npos) return false;
  // Without zeroToo, records whose columns are all zero are dropped; keep, when set, decides last.
  if (!c.zeroToo && r.zero()) return false;
  return !c.keep || c.keep(r);
}

// Lines grouped by the first `outer` characters of the code, one line per
// first `inner` characters (and name), each netted per column.
struct Grouping {
  // By ledger: groups of 2 characters and lines of 4; by account: ledgers of 4 and lines of 6.
  size_t outer, inner;
  const char* totalLabel;
};

class Builder {
 public:
  Builder(const SheetChart& chart, const SheetChoice& choice, size_t columns)
      : chart_(chart), g_(choice.byLedger ? Grouping{2, 4, " Totale Gruppo :"} : Grouping{4, 6, "    Totale mastro :"}),
        sum_(choice.sumColumn), width_(columns + (choice.sumColumn ? 1 : 0)) {
    // width_ is one column wider when sumColumn is set, so the running totals are sized to it from
    // the start.
    s_.totals.assign(width_, Net{});
    outerTotals_.assign(width_, Net{});
  }
  void add(const ExcessRecord& r) {
    const std::string o = r.code.substr(0, g_.outer), i = r.code.substr(0, g_.inner);
    if (o != outer_) {
      flushOuter();
      outer_ = o;
      // The chart name is looked up on the code padded to six characters: group "01" is looked up
      // as "01" plus four spaces.
      s_.lines.push_back({SheetLine::Kind::heading, o, chart_.name(o + std::string(6 - g_.outer, ' ')), {}});
    }
    // A new line starts when the inner prefix or the record's own name changes, so one account
    // under two names gives two lines; the accumulators take their size from the line's first
    // record.
    if (i != inner_ || r.name != innerName_) {
      flushLine();
      inner_ = i;
      innerName_ = r.name;
      debit_.assign(r.debit.size(), 0);
      credit_.assign(r.credit.size(), 0);
    }
    // Columns beyond the size set by the line's first record are ignored.
    for (size_t n = 0; n < r.debit.size() && n < debit_.size(); ++n) {
      debit_[n] += r.debit[n];
      credit_[n] += r.credit[n];
    }
  }
  Section finish() {
    flushOuter();
    return std::move(s_);
  }

 private:
  void flushLine() {
    if (inner_.empty()) return;
    std::vector<Net> cols;
    // Each column is netted on its own: debit 500 and credit 200 give 300 debit.
    for (size_t n = 0; n < debit_.size(); ++n) cols.push_back(Net::of(debit_[n], credit_[n]));
    if (sum_) {
      Net all;
      // The sum column adds the already netted columns without netting again: columns of 300 debit
      // and 100 credit give a sum of 300 debit and 100 credit.
      for (const Net& c : cols) all = {all.debit + c.debit, all.credit + c.credit};
      cols.push_back(all);
    }
    // Padding or trimming to width_ keeps the total loops below in range.
    cols.resize(width_);
    for (size_t n = 0; n < width_; ++n) {
      outerTotals_[n] = {outerTotals_[n].debit + cols[n].debit, outerTotals_[n].credit + cols[n].credit};
      s_.totals[n] = {s_.totals[n].debit + cols[n].debit, s_.totals[n].credit + cols[n].credit};
    }
    const std::string name = innerName_.empty() ? chart_.name(inner_ + std::string(6 - g_.inner, ' ')) : innerName_;
    // Only the last two characters of the inner prefix print: "0102" by ledger shows "02",
    // "010203" by account shows "03".
    s_.lines.push_back({SheetLine::Kind::account, inner_.substr(g_.inner - 2, 2), name, std::move(cols)});
    inner_.clear();
  }
  void flushOuter() {
    flushLine();
    if (outer_.empty()) return;
    // The group's total is followed by a blank line, and the group totals are reset for the next
    // group.
    s_.lines.push_back({SheetLine::Kind::total, g_.totalLabel, "", outerTotals_});
    s_.lines.push_back({});
    outer_.clear();
    outerTotals_.assign(width_, Net{});
  }

  const SheetChart& chart_;
  Grouping g_;
  bool sum_;
  size_t width_;
  Section s_;
  std::string outer_, inner_, innerName_;
  std::vector<int64_t> debit_, credit_;
  std::vector<Net> outerTotals_;
};

}  // namespace

bool ExcessRecord::zero() const {
  for (size_t n = 0; n < debit.size(); ++n)
    if (debit[n] + credit[n] != 0) return false;
  return true;
}

Section sheetSection(const std::vector<ExcessRecord>& records, const SheetChart& chart, const SheetChoice& choice) {
  // The column count comes from the first record; with no records there is one column (two with
  // sumColumn) and no lines.
  Builder b(chart, choice, records.empty() ? 1 : records.front().debit.size());
  for (const ExcessRecord& r : records)
    if (qualifies(r, chart, choice)) b.add(r);
  return b.finish();
}

void closeSection(Section& s) {
  std::vector<Net> balancing, even;
  bool differs = false;
  for (const Net& t : s.totals) {
    // Swapping the sides puts the difference on the lighter side: totals of 1000 debit and 800
    // credit give a balancing 200 credit.
    balancing.push_back(Net::of(t.credit, t.debit));  // on the side that balances
    differs = differs || t.debit != t.credit;
    // With totals of 1000 debit and 800 credit, the even line shows 1000 on both sides.
    const int64_t larger = std::max(t.debit, t.credit);
    even.push_back({larger, larger});
  }
  s.lines.push_back({SheetLine::Kind::total, "Totali parziali :", "", s.totals});
  // "Quadratura :" prints when any column differs, and then carries a value for every column.
  if (differs) s.lines.push_back({SheetLine::Kind::total, "Quadratura :", "", balancing});
  s.lines.push_back({SheetLine::Kind::total, "Totali a pareggio:", "", even});
}

}  // namespace kob::statements
