// readableCompanies: the companies of a year the logged-in user may read. A
// report that walks several companies reads only those whose own user table
// (the code table's records "$") holds the user, enabled; the others are
// named to the user as skipped, never read.
#pragma once

#include <string_view>
#include <vector>

#include "books/common/company_folders.h"
#include "platform/files/filesystem.h"
#include "platform/lang/runtime.h"

namespace kob::common {

struct CompanyReach {
  std::vector<CompanyFolder> readable;  // in the order of CompanyFolders::all
  std::vector<CompanyFolder> skipped;   // no such user there, disabled, or no readable code table
};

// The company folders of `yearFolder` split by whether `userCode` is a user
// of each one.
CompanyReach readableCompanies(files::FileSystem& fs, std::string_view yearFolder, std::string_view userCode);
// The same for the user logged in to this run.
CompanyReach readableCompanies(Runtime& rt, std::string_view yearFolder);

}  // namespace kob::common
