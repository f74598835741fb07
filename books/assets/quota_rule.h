// The depreciation quota of one asset for one year, from the facts of its
// record: a pure computation, one rounding to the cent. Days are counted on
// calendar dates; a quota is never negative and never takes the fund past
// the depreciable value.
#pragma once

#include "platform/core/cents.h"
#include "platform/core/date.h"

namespace kob::assets {

struct QuotaInput {
  int year = 0;            // the current year
  Date runDate;            // the depreciation date (DAMM)
  int yearLength = 365;    // Y: the days the rate is spread over
  Cents cost;              // STORICO
  Cents depreciable;       // VALAMM
  Cents realisable;        // REALIZZO
  Cents previousFund;      // F: the quotas of the years before
  Date protocolDate, entryDate, disposalDate;
  char type = 'S';         // S, N, P, C
  double coefficient = 0;  // the category's rate
  double correction = 0;   // COEFFCOR, type C
};

struct QuotaResult {
  bool quotaRecord = false;  // a quota record of the year is written
  Cents quota;
  Cents depreciableNet;      // VALAMMF
  Cents fund;                // FONDOFF
  Cents residual;            // VALCONF
  Cents disposedFund;        // FONDOFFD
  Cents disposedCost;        // STORICOD
  char typeAfter = 'S';      // a type P whose first year is over reads S
  double rate = 0;
  int days = 0;
};

// The day of the year of a date, 1 for 1 January.
int dayOfYear(Date d);
// The year the asset entered service (of the protocol date without an entry date).
int entryYear(const QuotaInput& in);
// The rate after the type's rule.
double effectiveRate(const QuotaInput& in);
// The days of the year the asset depreciates, never below 0.
int depreciationDays(const QuotaInput& in);

QuotaResult computeQuota(const QuotaInput& in);

}  // namespace kob::assets
