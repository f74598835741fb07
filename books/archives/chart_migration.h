// The migration of a company's code table, parties and journal to a new
// chart of accounts: every account code is replaced by the account's CODFIN
// in the current company's chart. The three tables of the current company
// are copied into a work folder under the destination's code, every link is
// checked before anything is translated, the copies are translated, and
// only then do they replace the destination's files; a missing link leaves
// the destination as it was.
#pragma once

#include <string>
#include <vector>

#include "books/common/outcome.h"

namespace kob {
class Runtime;
}

namespace kob::archives {

struct MigrationRequest {
  std::string sourceFolder;  // the current company
  std::string sourceCode;
  std::string destFolder;  // may be the current company's folder
  std::string destCode;
};

struct MigrationResult : common::Outcome {
  std::vector<std::string> warnings;  // sub-accounts without a link (left as they were)
};

// The files the migration writes in the destination.
std::vector<std::string> migratedFiles(const std::string& code);

MigrationResult migrateChart(Runtime& rt, const MigrationRequest& req);

}  // namespace kob::archives
