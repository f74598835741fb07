// What the tax files read of the current company: a setting's field, a
// municipality of `com` by its code, the birth data of a fiscal code
// (through GETDATIFROMCF, homonymy letters included).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/value.h"
#include "platform/lang/runtime.h"

namespace kob::taxfiles {

// The field of the code-table record `key`; "" when missing.
std::string settingField(Runtime& rt, std::string_view key, std::string_view name);
// The first `n` characters of `s`, trimmed.
std::string firstChars(std::string_view s, size_t n);

struct Municipality {
  std::string town, province, postcode;
};
// The municipality of code `code` in the open `com`; blanks when missing.
Municipality municipality(Runtime& rt, std::string_view code);

struct CfData {
  std::string sex;
  Value birth;
  std::string town, province;
};
// Blanks when the code says nothing or the function is not in the program.
CfData fromFiscalCode(Runtime& rt, const std::string& code);

}  // namespace kob::taxfiles
