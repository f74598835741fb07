// Month freezing. The code-table record "G000" holds in DESCR 1-12 one flag
// per month: "N" open, "S" frozen, "s" frozen by the supervisor (user
// "000"; only the supervisor opens it again). Freezing a month stores its
// debit and credit per account and sub-account in the progressives `prg`
// (MESE "01".."12", opening entries "BA"/"AP" also in ADARE/AAVERE, closing
// entries "BC", "WC", "W ", "WA" left out) plus one total record "R" +
// "000000" whose DARE and AVERE are the month's totals.
//
// Freezing one month is one unit: it starts by removing the month's
// progressives, and when any step fails (unbalanced month, a write refused)
// the month's progressives are removed again and the month stays open, so
// freezing a month twice gives the same `prg` as freezing it once.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "books/common/outcome.h"
#include "platform/lang/runtime.h"

namespace kob::forms {
class Window;
}

namespace kob::journal {

class MonthFreeze {
 public:
  static constexpr const char* kOpenFlags = "NNNNNNNNNNNN";

  // CREAMESI: with `tabe` current, makes sure "G000" exists (twelve "N")
  // and leaves `tabe` on it. False when it cannot be written.
  static bool ensureFlags(Runtime& rt);
  // The twelve flags, nothing when "G000" is missing.
  static std::optional<std::string> flags(Runtime& rt);
  // DOCGELATO: whether a document of `month` is frozen: never for class
  // "F" (MCLASDOC); else its flag is not "N" (every month without "G000").
  static bool frozen(Runtime& rt, int month);
  // DELGELATO on the current progressive table: every row of the month
  // deleted in one write, or none (the failure's text in the outcome).
  static common::Outcome removeMonth(Runtime& rt, std::string_view month);
  // CONGELA on the current `prg` (with `mov` open), showing nothing: the
  // month's old rows removed and its new ones added in one write. A month
  // that does not balance (`unbalanced` set) or a write that fails leaves
  // no progressives of the month; the outcome says why. `wait`, when
  // given, shows the date being read.
  static common::Outcome freeze(Runtime& rt, std::string_view month, bool* unbalanced = nullptr,
                                const forms::Window* wait = nullptr);
  // The same for the screens: true when frozen; false after the imbalance
  // alert or the failure told, with the month's element of CONG, when
  // visible, set to "N".
  static bool freezeMonth(Runtime& rt, std::string_view month, bool wait = true);
  // PRG135: the freezing screen; with `december` the December
  // recomputation without a form.
  static void run(Runtime& rt, bool december);
};

}  // namespace kob::journal
