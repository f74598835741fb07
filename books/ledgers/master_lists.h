// The lists of the master files and of the journal's attachments: the chart
// of accounts (groups, masters, accounts), the customers or suppliers by
// code or by name, and the attachments of the journal documents of one type
// in a period.
#pragma once

#include <string>
#include <vector>

#include "platform/core/date.h"
#include "platform/core/value.h"
#include "platform/lang/runtime.h"

namespace kob::ledgers {

// The name of a group kind "1".."5" of the chart, 20 characters.
std::string groupKindName(char kind);

// The lines of "stapdc": {level "G" group, "M" master, "C" account, code as
// printed, name, kind name (groups) or CODFIN (accounts)}, accounts of a
// kind within the range and codes from `fromCode` up to `toCode`.
std::vector<Value> chartLines(Runtime& rt, char fromKind, char toKind, const std::string& fromCode,
                              const std::string& toCode);

// The lines of "stana"/"stana2": {code, name, address, postal code, town,
// province, VAT number, fiscal code, e-mail, certified e-mail, IBAN,
// telephone, fax}, in the order of `ana` given (1 code, 2 name).
std::vector<Value> partyLines(Runtime& rt, const std::string& kind, int order);

// The lines of "allpn": {type, number, document date, description} of the
// attachments of the journal documents of type `type` dated in the period.
std::vector<Value> attachmentLines(Runtime& rt, const std::string& type, Date from, Date to);

// PRG35, STACLIFOR and ALL_CTRL_PN from their menu entries.
void chartScreen(Runtime& rt);
void partyListScreen(Runtime& rt, const std::string& kind, int order);
void attachmentListScreen(Runtime& rt);

}  // namespace kob::ledgers
