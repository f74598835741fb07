// ProgressiveRule: what a journal row adds to the progressives `prg` of its
// month once the month is frozen, the one rule the month freeze stores and
// every later write of a frozen month keeps.
//
// `prg` holds per account (CONTIP + CODICE + SCONTO, padded) and month
// (MESE "01".."12") the month's DARE and AVERE, and in ADARE / AAVERE the
// part of them that comes from opening documents ("BA", "AP"); one record
// "R" + "000000" per month holds the month's totals. A row counts when its
// class is A, V or P and its letter is none of B, D, H, L, P; the closing
// documents ("BC", "WC", "W ", "WA") count in no DARE / AVERE, but an
// account they touch still has its (zero) record in the month, as the
// freeze stores it.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "books/common/journal_row.h"
#include "platform/lang/runtime.h"
#include "vorlan/data/document.h"

namespace kob::journal {

struct ProgressiveSums {
  int64_t openDebit = 0, openCredit = 0, debit = 0, credit = 0;
};

// kind, code, sub (padded to 1, 6, 6).
using ProgressiveAccount = std::tuple<std::string, std::string, std::string>;

class ProgressiveRule {
 public:
  // Whether the row counts in its month's progressives.
  static bool counted(const common::JournalRecord& r);
  // Closing and second-series documents: kept out of DARE and AVERE.
  static bool closingType(const std::string& type);
  static ProgressiveAccount accountOf(const common::JournalRecord& r);
  // Adds (sign +1) or takes away (-1) a counted row: to its account's sums
  // and, unless it is a closing row, to the month's total.
  static void add(ProgressiveSums& account, ProgressiveSums& total, const common::JournalRecord& r, int sign);
  // The fields of a `prg` record.
  static data::FieldValues fields(const ProgressiveAccount& a, const std::string& month, const ProgressiveSums& s);
  // The total record's account ("R", "000000", blanks).
  static ProgressiveAccount totalAccount();

  // Adds to `doc` the changes of the open `prg` that keep the frozen months
  // (`flags`: the twelve month flags, "N" open) of `year` equal to their
  // rows after `removed` (stored rows of the open `mov`, by record) are
  // removed and `added` are written: records raised or lowered, new ones
  // appended, and those whose account keeps no row of the month erased.
  // An empty text when done, else why not ("archivio dei progressivi non
  // aperto").
  static std::string keepFrozen(Runtime& rt, const std::string& flags, int year,
                                const std::vector<std::pair<uint32_t, const common::JournalRecord*>>& removed,
                                const std::vector<const common::JournalRecord*>& added, data::Document& doc);
};

}  // namespace kob::journal
