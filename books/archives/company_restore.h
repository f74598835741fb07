// The restore of a company backup: the archive must be one of this company
// and year by its name; it is extracted into a hidden folder beside the
// company folder and checked as a company of this code and year
// (restore_checks.h); an archive of another firm is restored only when the
// user says so, with both names shown. Then the company's backup files are
// swapped for the archive's under a marker (restore_swap.h), so that a
// process killed half way leaves a company that the next opener finishes or
// puts back, and the indexes are deleted, to be rebuilt when the tables are
// next opened. The attachments' files are replaced only when the archive
// holds them.
#pragma once

#include <string>

#include "books/common/outcome.h"

namespace kob {
class Runtime;
}

namespace kob::archives {

struct RestoreTarget {
  std::string companyFolder;  // the current company folder
  std::string prefix;         // "kob"
  std::string company;        // CODAZ
  std::string year;           // CODAN
};

// `otherFirm` is asked when the archive's company card is another firm's;
// without it such an archive is refused.
common::Outcome restoreArchive(Runtime& rt, const std::string& zipPath, const RestoreTarget& target,
                               const std::string& password, const common::Confirm& otherFirm = {});

// The question asked for another firm's archive.
std::string otherFirmQuestion(const std::string& archived, const std::string& current);

}  // namespace kob::archives
