// The F24 payment forms of table `f24` as the form editor keeps them: a
// header row per form (SEZIONE and TRIBUTO blank) carrying the sums of its
// section lines, and the lines of five sections ("E", "I", "J", "K", "L").
// Every write that changes lines rewrites the header's totals in the same
// all-or-nothing write, so the header always equals the sum of its lines.
// Shows nothing: the outcomes go to the screens.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "books/common/outcome.h"
#include "books/taxfiles/f24_file.h"
#include "platform/core/cents.h"
#include "platform/core/date.h"
#include "platform/lang/runtime.h"

namespace kob::taxfiles {

// The five sections in their order on the form.
inline constexpr char kF24Sections[] = "EIJKL";
// 0..4 for "E".."L", -1 for anything else.
int f24SectionIndex(char section);

struct F24Totals {
  std::array<Cents, 5> debit{}, credit{};
  Cents totalDebit() const;
  Cents totalCredit() const;
  bool allZero() const;
};

F24Totals f24Totals(const std::vector<F24Line>& lines);

// The header fields the editor writes.
struct F24Head {
  std::string code;  // 2 digits
  Date due;
  std::string descr;
  std::string status = "P";
  std::string office;  // the tax-authority office code (3), or ""
  std::string act;     // the act code (11), or ""
};

// Over the open `f24`: the header of `code`, if there is one.
std::optional<F24Head> readF24Head(Runtime& rt, const std::string& code);
// The section lines of `code` (of `section` only unless it is 0).
std::vector<F24Line> readF24Lines(Runtime& rt, const std::string& code, char section = 0);
// The highest form code + 1 as 2 digits ("01" for an empty table).
std::string nextF24Code(Runtime& rt);

// The tax-authority lines with the office and act codes: a debit line (no
// credit) takes them, a credit line has them cleared; nothing changes when
// both codes are empty.
void applyOfficeCodes(std::vector<F24Line>& lines, const std::string& office, const std::string& act);

// The stored lines of `section` replaced by `lines` (those with a TRIBUTO;
// tax-authority lines with the office codes), the header written with the
// new totals; one write.
common::Outcome storeF24Section(Runtime& rt, const F24Head& head, char section, std::vector<F24Line> lines);
// The header written (found or appended) with the sums of the stored lines;
// every line takes the form's status and due date, the tax-authority lines
// the office codes.
common::Outcome saveF24Head(Runtime& rt, const F24Head& head);
// Every row of the form deleted.
common::Outcome deleteF24Form(Runtime& rt, const std::string& code);
// Refused when the credits exceed the debits.
common::Outcome checkF24Credits(const F24Totals& totals);

}  // namespace kob::taxfiles
