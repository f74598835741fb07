// The plan of the client's two files, made against the open tables (`ana`,
// `mov`, `tabe`, `com`): the parties file changes or adds parties (found by
// VAT number or fiscal code, new ones under the next free code); the
// documents file gives one document per header line with the counter lines
// and VAT lines after it. Lines that cannot be used are refused with their
// file and line; a line refused for its bytes, or shorter than a documents
// line, refuses the document it may belong to as well. What is imported all
// the same (an account not mapped, booked on "000000"; a party whose other
// code differs) is logged.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "books/importers/import_context.h"
#include "books/importers/import_plan.h"
#include "books/importers/import_source.h"
#include "books/importers/party_book.h"

namespace kob::importers {

inline constexpr const char* kSuspenseAccount = "000000";

struct HolpenSetup {
  std::map<std::string, std::string> automatic;  // "001", "003", "005", "011", "013" -> account
};

// The automatic accounts the import books on; refused, naming the
// automatic account, when one is missing.
Result<HolpenSetup> holpenSetup(Runtime& rt);

struct HolpenPlan {
  ImportPlan plan;                    // the documents file's documents and every refusal
  std::vector<std::string> warnings;  // "file, riga n: ..." of what is imported all the same
};

HolpenPlan planHolpen(const ImportContext& ctx, const SourceFile& parties, const SourceFile& documents,
                      const HolpenSetup& setup, PartyBook& book);

}  // namespace kob::importers
