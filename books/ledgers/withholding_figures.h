// The figures of the withholding reports, from the withholding rows "B" of
// the journal: gross fee in DARE, income-tax withholding in AVERE, the 4%
// contribution in DESCR 31-40, the taxable percentage in NUMFAT, the tribute
// code in SCONTO 1-4 and "D" in SCONTO 5 for authors' rights.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/cents.h"
#include "platform/core/date.h"

namespace kob::ledgers {

// One withholding row as the reports read it.
struct WithholdingRow {
  Cents gross, contribution, withheld;
  double taxablePercent = 100;
  bool authorsRights = false;
};

// Taxable of a certificate and of its export: (gross + contribution) x the
// taxable percentage / 100, at the cent.
Cents certificateTaxable(const WithholdingRow& r);
// Taxable of the control summary: (gross + contribution) x 0.75 for authors'
// rights, x 1 otherwise.
Cents summaryTaxable(const WithholdingRow& r);

// One row of the certificates' export: the sums of a supplier's rows of one
// income kind.
struct ExportFigures {
  Cents grossAndContribution, notTaxable, taxable, withheld;
  void add(const WithholdingRow& r);
  // withheld x 100 / taxable at the whole percent; "" when nothing is taxable.
  std::string rateText() const;
};

// The order of the certificates: supplier name, second name line, supplier
// code, income kind ("A" authors' rights, "B" other), tribute code, date. The
// code keeps two suppliers of one name apart.
std::string certificateKey(std::string_view name, std::string_view name2, std::string_view code, bool authorsRights,
                           std::string_view tribute, Date date);

// The column of the periodic payments a tribute code goes to.
enum class TributeColumn { rit1041, rit1040, other };
TributeColumn tributeColumn(std::string_view tribute);

}  // namespace kob::ledgers
