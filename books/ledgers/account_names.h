// AccountNames (VISDESCON): the display name of an account of any kind:
// "C", "F", "D" the party's RAGSOC + " " + ULTRAG of `ana`; "G" DENOMI of
// the chart `pdc`; "M" the article's DENOMI of `art`; "T" DESCR + " " +
// FILLER of the code-table record "L" + code. With a sub-account, the
// master record's SCONTO field gives the sub-account's kind and the name is
// that of the sub-account. Every part is trimmed; an account not found is
// "..................." (19 dots). Tables that are not open count as not
// found; positions of the tables are put back.
#pragma once

#include <string>

#include "platform/lang/runtime.h"

namespace kob::ledgers {

inline constexpr const char* kUnknownAccount = "...................";

// The sub-account kind of an account (SCONTO of its master record,
// trimmed); "" when the account is not found.
std::string subAccountKind(Runtime& rt, const std::string& kind, const std::string& code);

std::string accountName(Runtime& rt, const std::string& kind, const std::string& code, const std::string& sub = "");

}  // namespace kob::ledgers
