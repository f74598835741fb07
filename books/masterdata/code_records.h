// The records of the code table `tabe` as the code lists use them: one record
// per kind letter (`TIPO`) and code (`CODICE`, 3 characters), whose values
// sit at fixed 1-based positions of `DESCR` (30) and `FILLER` (35). Order 1
// is kind + code, order 2 kind + description.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kob {
class Runtime;
}
namespace kob::dbf {
class WorkArea;
}

namespace kob::masterdata {

inline constexpr size_t kDescrWidth = 30;
inline constexpr size_t kFillerWidth = 35;

struct CodeRecord {
  std::string code;
  std::string descr;
  std::string filler;
};

// The first character of a text, a blank for an empty one.
inline char firstChar(const std::string& s) { return s.empty() ? ' ' : s[0]; }

// Characters pos..pos+width-1 (1-based) of `text`, blank-padded.
std::string slice(std::string_view text, size_t pos, size_t width);
// `value` written over `text` from position `pos` (1-based), `text` padded
// with blanks first when it is shorter.
void place(std::string& text, size_t pos, std::string_view value);

// The code table open in its work area (opened when it is not), or nullptr
// when it cannot be opened. The selected work area is kept.
dbf::WorkArea* codeTable(Runtime& rt);

// The record `kind` + `code` (code blank-padded to 3); nothing when missing
// or when the table cannot be opened. The table's order and record stay.
std::optional<CodeRecord> findCode(Runtime& rt, std::string_view kind, std::string_view code);

// The record where `tabe` stands, as texts.
CodeRecord currentCode(dbf::WorkArea& tabe);

// Writes kind, code, description and filler into the record where the area
// stands (taken by the caller).
void writeCode(dbf::WorkArea& tabe, std::string_view kind, std::string_view code, std::string_view descr,
               std::string_view filler);

}  // namespace kob::masterdata
