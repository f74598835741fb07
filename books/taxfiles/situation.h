// The situation of the communications of the year's companies for a person
// in charge: one line per company that keeps the communication (its folder,
// fiscal code, status), "?" after the folder of one whose archives are in
// use, shown sorted in a pick list and printed on request. The annual VAT
// one (PRG573, layout "SitIvaT") adds the amount due and the credit; the
// multi-purpose one (PRG592, layout "SitIvaC") the status word.
#pragma once

#include <string>
#include <vector>

#include "platform/lang/runtime.h"

namespace kob::taxfiles {

enum class Communication { AnnualVat, MultiPurpose };

// The lines, sorted; empty when no company has one.
std::vector<std::string> situationLines(Runtime& rt, Communication which, const std::string& responsible);

void registerSituations(Runtime& rt);

}  // namespace kob::taxfiles
