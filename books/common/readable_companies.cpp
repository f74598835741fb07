// The companies a user may read.
#include "books/common/readable_companies.h"

#include <optional>
#include <string>

#include "books/common/code_table_file.h"
#include "platform/core/text.h"
#include "vorlan/users/user_record.h"
#include "vorlan/users/user_state.h"

namespace kob::common {
namespace {

// A blank user code never matches. Otherwise the company's code table is searched under record
// type "$" for the user, and the user counts only when the record is found and not disabled.
bool holdsUser(files::FileSystem& fs, const std::string& folder, const CompanyFolder& company,
               std::string_view userCode) {
  if (trimmed(userCode).empty()) return false;
  const std::optional<CodeTableRecord> r = CodeTableFile::find(fs, folder, company.code, "$", userCode);
  return r && !users::UserRecord::parse(r->descr, r->filler).disabled();
}

}  // namespace

// A slash is appended to the year folder when it lacks one, so each company's folder joins onto
// it. Companies are moved out of the list, each into readable or skipped, in the order they were
// listed.
CompanyReach readableCompanies(files::FileSystem& fs, std::string_view yearFolder, std::string_view userCode) {
  CompanyReach reach;
  std::string base(yearFolder);
  if (!base.empty() && base.back() != '/') base += '/';
  for (CompanyFolder& c : CompanyFolders::all(fs, yearFolder)) {
    if (holdsUser(fs, base + c.folder, c, userCode))
      reach.readable.push_back(std::move(c));
    else
      reach.skipped.push_back(std::move(c));
  }
  return reach;
}

CompanyReach readableCompanies(Runtime& rt, std::string_view yearFolder) {
  return readableCompanies(rt.service<files::FileSystem>(), yearFolder, rt.service<users::UserState>().code());
}

}  // namespace kob::common
