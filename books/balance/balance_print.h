// The menu entries of "Situazione": "Contabile generale" (PRG21) builds the
// trial balance of a period and prints it with layout "sitcon"; the views
// of "Contabile particolare" (SITCONPAR and PRG2211 .. PRG2231) print the
// table as last built; AZNOME is the company name of their titles.
#pragma once

#include <string>

#include "platform/lang/runtime.h"

namespace kob::balance {

// AZNOME: DESCR + " " + FILLER of company setting "A000", trimmed.
std::string companyName(Runtime& rt);
void registerBalancePrints(Runtime& rt);

}  // namespace kob::balance
