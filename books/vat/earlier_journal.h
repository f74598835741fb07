// EarlierJournal: the journal of an earlier year of the current company,
// opened shared under the alias `omov` from that year's folder beside the
// current one, and closed when the object goes. The VAT registers read
// there whether an invoice of that year was paid within it, and copy the
// VAT rows of an invoice collected or paid in this year.
// One at a time: opening another closes the one open under `omov`.
// previousYearOnCashBasis() opens that year's code table under `otabe`
// and reads its company setting "A102" (FILLER position 4 = "S": the year
// was on the VAT cash basis).
#pragma once

#include <functional>
#include <string>

#include "platform/core/date.h"
#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::vat {

class EarlierJournal {
 public:
  enum class State { open, noFolder, notOpened };
  EarlierJournal(Runtime& rt, int year);
  ~EarlierJournal();
  EarlierJournal(const EarlierJournal&) = delete;
  EarlierJournal& operator=(const EarlierJournal&) = delete;

  State state() const { return state_; }
  int year() const { return year_; }
  const std::string& folder() const { return folder_; }
  // Whether the journal holds a payment of `item` (type + number + date +
  // party); false when it is not open.
  bool paid(const std::string& item);
  // Appends to `copy` every row of letter `letter` of the document (date,
  // type, number), each passed to `adjust` once written; how many.
  int copyRows(Date date, const std::string& type, const std::string& number, char letter, dbf::WorkArea& copy,
               const std::function<void(dbf::WorkArea&)>& adjust);

  // Appends to `to` a copy of the current record of `from` (same layout).
  static bool copyRecord(dbf::WorkArea& from, dbf::WorkArea& to);
  // Whether the year before `year` was on the VAT cash basis too, read
  // from its code table (left open as `otabe`); false when it is missing.
  static bool previousYearOnCashBasis(Runtime& rt, int year);

 private:
  Runtime& rt_;
  int year_;
  std::string folder_;
  State state_ = State::noFolder;
  dbf::WorkArea* area_ = nullptr;
};

}  // namespace kob::vat
