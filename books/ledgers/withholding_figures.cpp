// The figures of the withholding reports.
#include "books/ledgers/withholding_figures.h"

#include <cmath>

#include "platform/core/number.h"
#include "platform/core/text.h"

namespace kob::ledgers {

// Multiplies the fee plus contribution by the row's own percentage; for example, gross 1000.00,
// contribution 40.00 and NUMFAT 20 give 208.00.
Cents certificateTaxable(const WithholdingRow& r) { return (r.gross + r.contribution).percent(r.taxablePercent); }

// The row's taxable percentage is ignored here, so this figure can differ from the certificate's
// on the same row.
Cents summaryTaxable(const WithholdingRow& r) {
  const Cents base = r.gross + r.contribution;
  return r.authorsRights ? base.percent(75) : base;
}

void ExportFigures::add(const WithholdingRow& r) {
  const Cents base = r.gross + r.contribution, t = certificateTaxable(r);
  grossAndContribution += base;
  taxable += t;
  // Taken as the difference so that taxable and not taxable always add up to grossAndContribution.
  notTaxable += base - t;
  withheld += r.withheld;
}

std::string ExportFigures::rateText() const {
  // A zero taxable would divide by zero, so the rate cell stays blank.
  if (taxable == Cents()) return "";
  // Withheld 205.00 on taxable 1000.00 gives 20.5, which rounds away from zero to 21.
  const double rate = roundHalfAway(withheld.amount() * 100.0 / taxable.amount(), 0);
  return std::to_string(static_cast<long long>(rate));
}

std::string certificateKey(std::string_view name, std::string_view name2, std::string_view code, bool authorsRights,
                           std::string_view tribute, Date date) {
  // Each part has a fixed width, so comparing keys as text sorts field by field in the order
  // listed.
  return padRight(std::string(name), 40) + padRight(std::string(name2), 40) + padRight(std::string(code), 6) +
         (authorsRights ? "A" : "B") + padRight(std::string(tribute), 4) + date.dtos();
}

TributeColumn tributeColumn(std::string_view tribute) {
  // Trimmed so that a code padded with blanks still matches.
  const std::string t = trimmed(std::string(tribute));
  return t == "1041" ? TributeColumn::rit1041 : t == "1040" ? TributeColumn::rit1040 : TributeColumn::other;
}

}  // namespace kob::ledgers
