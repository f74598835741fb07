// SettlementArchive: the stored settlement communications `liq` (key
// PROTINV = last two digits of the year + the period's code of
// liq_period.h + one version character) as the settlement form reads them:
//   GETPERIODOLIQ the period's name, padded to 12: "n° trimestre" for a
//                 quarter's code, or for a key of the earlier codes of a
//                 quarterly taxpayer (a period above 3 read as 4), else the
//                 month's name;
//   GETCREDITO    the credit of the previous period's last stored version
//                 ("iv:ImportoACredito", 0 when absent) into MNIVAP, negated;
//   GETDATILIQ    a list of the stored communications; the chosen period
//                 fills the dates and MNIVAP, MNIVAAP, MNCREDIMP from its XML.
// The XML is parsed without DTD or entities; amounts are read with a comma
// or a point as decimal mark.
#pragma once

#include <optional>
#include <string>

#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::vat {

struct StoredFigures {
  double carriedDebt = 0, carriedCredit = 0, previousYearCredit = 0, taxCredits = 0, credit = 0;
};

class SettlementArchive {
 public:
  static std::string periodName(const std::string& key, bool quarterlyTaxpayer);
  // The figures of a communication's XML text; nothing when it cannot be read.
  static std::optional<StoredFigures> figures(const std::string& xml);
  // The period code of the period that starts on `first` ("25" for the
  // fourth quarter); the previous one, "" for the first of the year.
  static std::string periodCode(Date first, bool quarterlyTaxpayer);
  static std::string previousPeriodCode(Date first, bool quarterlyTaxpayer);
  // GETCREDITO; false (the field stays) always.
  static bool recoverCredit(Runtime& rt);
  // GETDATILIQ; false always.
  static bool chooseStored(Runtime& rt);
};

}  // namespace kob::vat
