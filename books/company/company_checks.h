// CompanyChecks: the validations of the company fields of the company and
// year forms. CTRLAZIE checks a company code against the year folder of a
// data root; CTRLDESAZ checks a company name. Both work on the active field
// of the current form (its value, then `_VAR`), rewrite it in its stored
// form and, for a code, fill the next field with the company's name.
#pragma once

#include <string>
#include <string_view>

#include "platform/files/filesystem.h"
#include "platform/lang/runtime.h"

namespace kob::company {

struct CodeCheck {
  bool accepted = false;
  std::string code;  // 3 digits; "" when not a number above 0
  std::string name;  // padded to 8; "" unless exactly one folder has the code
};

class CompanyChecks {
 public:
  // The check of a code typed for `root` (normalised here) and `year`.
  static CodeCheck code(const files::FileSystem& fs, std::string_view root, std::string_view year,
                        std::string_view typed, bool mustExist);
  // The name without blanks padded to 8; "" when it is empty.
  static std::string name(std::string_view typed);

  // CTRLAZIE and CTRLDESAZ on the current form.
  static bool validateCode(Runtime& rt, std::string_view year, bool mustExist, std::string_view root);
  static bool validateName(Runtime& rt);
};

}  // namespace kob::company
