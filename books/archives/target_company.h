// A company folder other than the current one: where it stands (data root,
// year, folder name and code), whether anybody else is at work in it, and
// the deletion of the whole folder.
#pragma once

#include <string>

#include "books/common/outcome.h"

namespace kob {
class Runtime;
}

namespace kob::archives {

struct CompanyPlace {
  std::string root;  // normalised, final "/"
  std::string year;
  std::string name;  // the folder's name part
  std::string code;
};

// A form's variable as text, trimmed (numbers without decimals).
std::string formText(Runtime& rt, const char* name);

// root + year + "/" + name + "." + code, as the folder is spelled on disk
// when it exists (case ignored), else in lower case.
std::string companyFolder(const CompanyPlace& p);

// Whether nobody else is at work in the company (the users' test run on its
// folder, which then tells who is); a folder without a code table is free.
bool companyFree(Runtime& rt, const CompanyPlace& p);

// Deletes every file of the folder and the folder.
common::Outcome deleteCompanyFolder(const std::string& folder);

}  // namespace kob::archives
