// The restore of a company backup: the archive must be one of this company
// and year (by its name); it is extracted into a temporary folder beside the
// company folder, every table in it must open, and only then are its files
// swapped in, each old file kept aside until all are in place (put back when
// one cannot be moved). The indexes of the company folder are then deleted,
// to be rebuilt when the tables are next opened.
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

common::Outcome restoreArchive(Runtime& rt, const std::string& zipPath, const RestoreTarget& target,
                               const std::string& password);

// The backup password: the installation's setting, else the default.
std::string backupPassword(Runtime& rt);

}  // namespace kob::archives
