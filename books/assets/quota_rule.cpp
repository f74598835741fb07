// The depreciation quota of one asset for one year.
#include "books/assets/quota_rule.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/number.h"

namespace kob::assets {

namespace {

Cents absolute(Cents c) { return c < Cents() ? -c : c; }

// The fund carried without a quota of the year: fully depreciated assets,
// assets not in service, excluded ones.
QuotaResult carried(const QuotaInput& in, QuotaResult r, bool zeroRecord) {
  // The fund stays as before and the quota stays zero.
  r.fund = in.previousFund;
  const bool disposed = !in.disposalDate.empty();
  // Disposal totals are set only when a disposal date exists.
  r.disposedFund = disposed ? in.previousFund : Cents();
  r.disposedCost = disposed ? in.cost : Cents();
  // Decides whether a zero quota record of the year is still written.
  r.quotaRecord = zeroRecord;
  return r;
}

}  // namespace

// For example, 1 March in a non-leap year is day 60.
int dayOfYear(Date d) { return d.julian() - Date::fromYmd(d.year(), 1, 1).julian() + 1; }

int entryYear(const QuotaInput& in) {
  if (!in.entryDate.empty()) return in.entryDate.year();
  return in.protocolDate.empty() ? 0 : in.protocolDate.year();
}

double effectiveRate(const QuotaInput& in) {
  // Type P in its entry year takes half the rate: 20 becomes 10. Type C scales it by COEFFCOR and
  // rounds to two decimals: 15 at 50 gives 7.5.
  if (in.type == 'P' && entryYear(in) == in.year) return in.coefficient / 2;
  if (in.type == 'C') return roundHalfAway(in.coefficient * in.correction / 100, 2);
  return in.coefficient;
}

int depreciationDays(const QuotaInput& in) {
  int days = dayOfYear(in.runDate);
  if (!in.disposalDate.empty()) {
    // A disposal in an earlier year leaves no days. One in this year stops the count at the day
    // before it.
    if (in.disposalDate.year() < in.year) days = 0;
    else if (in.disposalDate.year() == in.year) days = std::min(days, dayOfYear(in.disposalDate) - 1);
  }
  // The days before entry in this year are taken off: an entry on day 60 with the run on day 365
  // leaves 306.
  if (!in.entryDate.empty() && in.entryDate.year() == in.year) days -= dayOfYear(in.entryDate) - 1;
  return std::max(0, days);
}

QuotaResult computeQuota(const QuotaInput& in) {
  QuotaResult r;
  r.typeAfter = in.type;
  r.depreciableNet = in.depreciable - in.realisable;
  // A fund already at or past the net value, compared in absolute value, is carried without a
  // record.
  if (absolute(in.previousFund) >= absolute(r.depreciableNet)) return carried(in, r, false);
  // An asset not yet in service, without an entry date, or of type N gets a zero record.
  if (entryYear(in) > in.year || in.entryDate.empty() || in.type == 'N') return carried(in, r, true);
  if (in.type == 'P' && entryYear(in) != in.year) r.typeAfter = 'S';
  r.rate = effectiveRate(in);
  r.days = depreciationDays(in);
  // net × rate/100 × days/Y, rounded once when converted to Cents. For example, 10,000 × 20/100 ×
  // 181/365 gives 991.78.
  const double share = r.depreciableNet.amount() * r.rate / 100 * r.days / in.yearLength;
  const Cents left = r.depreciableNet - in.previousFund;
  // Clamped between zero and what is left to depreciate.
  r.quota = std::max(Cents(), std::min(left, Cents::of(share)));
  r.quotaRecord = true;
  r.fund = in.previousFund + r.quota;
  r.residual = r.depreciableNet - r.fund;
  const bool disposed = !in.disposalDate.empty();
  r.disposedFund = disposed ? r.fund : Cents();
  r.disposedCost = disposed ? in.cost : Cents();
  return r;
}

}  // namespace kob::assets
