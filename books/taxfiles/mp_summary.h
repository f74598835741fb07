// The summary printed after the multi-purpose communication is written
// (layout "riepcds"): per company its name, one line per document in the
// order of the file, an empty line; each company on pages of its own.
#pragma once

#include <string>
#include <vector>

#include "books/taxfiles/multi_purpose.h"
#include "platform/lang/runtime.h"

namespace kob::taxfiles {

// The lines of one company's placed documents (fields and flags set), then
// those of the documents its parties' settings leave out, each saying so.
std::vector<std::string> mpSummaryLines(const std::string& folder, const std::vector<MpPlaced>& placed,
                                        const std::vector<MpDocument>& leftOut = {});
// Of the documents read, those left out by their party's setting alone.
std::vector<MpDocument> mpLeftOutByParty(const std::vector<MpDocument>& docs);
// One document: module and quadro, position, causal and number, date, VAT
// number or fiscal code, party, SCONTO, amount, VAT, flags, under the
// columns of the layout's header.
std::string mpSummaryLine(const MpPlaced& p);
// The summary printed on the device the user chooses.
void printMpSummary(Runtime& rt, const std::vector<std::string>& lines);

}  // namespace kob::taxfiles
