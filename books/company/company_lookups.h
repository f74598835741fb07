// CompanyLookups: the F2 look-ups of the company and year forms.
//   LKPAZIE(by code [, current year])  company folders of the year folder
//       named by the form's DATI and ANNO (with the flag: data root + CODAN)
//   LKPAZIED(by code, root, year)      company folders of root/year/
//   LKPCRONOAZ()                       the history of data roots APATHS
//   LKPFOLDER()                        the folder dialog SHBROWSEFORFOLDER
// Each company of a list shows its folder's name and code and the company's
// name of its settings (A000). A chosen company writes code and name into the active field and its
// neighbour (the name after the code, the code before the name); a chosen
// root replaces the active field, padded to 40. An Enter keystroke is then
// queued. Each returns false, so the cursor stays in the field.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "books/common/company_folders.h"
#include "platform/lang/runtime.h"

namespace kob::company {

class CompanyLookups {
 public:
  // The rows of the company list, sorted: by code "001  rossi    ROSSI SRL",
  // by name "rossi     001  ROSSI SRL", the company's name taken from `names`
  // (by folder); `folders` is put in the same order.
  static std::vector<std::string> rows(std::vector<common::CompanyFolder>& folders, bool byCode,
                                       const std::map<std::string, std::string>& names = {});

  static bool pickCompany(Runtime& rt, std::string_view yearFolder, bool byCode, std::string_view noneMessage);
  static bool companyOfForm(Runtime& rt, bool byCode, bool currentYear);
  static bool companyOfRoot(Runtime& rt, bool byCode, std::string_view root, std::string_view year);
  static bool rootFromHistory(Runtime& rt);
  static bool rootFromDialog(Runtime& rt);
};

}  // namespace kob::company
