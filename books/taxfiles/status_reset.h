// Sending again: the communications and forms of the companies of a person
// in charge that were transmitted ("T") go back to ready ("P"), one
// all-or-nothing write per company: the annual VAT communications (PRG5742),
// the multi-purpose ones (PRG5932), the F24 forms of one due date (PRG583).
#pragma once

#include <string>
#include <vector>

#include "books/common/outcome.h"
#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::taxfiles {

struct ResetResult : common::Outcome {
  std::vector<std::string> changed;  // the companies whose statuses went back
  bool anyCompany = false;           // the year has company folders
};

// `field` of table `alias` ("iva" PRONTA or PRONTA_COR) from "T" to "P".
ResetResult resetCommunications(Runtime& rt, const std::string& responsible, const char* field);
// The F24 rows "T" due on `due` back to "P".
ResetResult resetF24Forms(Runtime& rt, const std::string& responsible, Date due);

void registerStatusResets(Runtime& rt);

}  // namespace kob::taxfiles
