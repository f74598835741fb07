// RegisterOrder: the rows the accrual VAT registers print, found in one
// walk over the journal's records: purchases (class "A": head rows "A" and
// VAT rows "I") and sales (class "V": head rows "A" and VAT rows "J") dated
// in the period, of the chosen register's document types. Each side keeps
// its record numbers in the journal's first order (date, type, number, row
// letter; records of the same key by number), so that its print moves only
// over its own rows: the layout's skipper (REGIVASKIP) asks next() for the
// following one. The same walk notes the suspended sales (CODCDR
// "VSOSP ") of the year up to the period's end, which the sales register
// needs before it prints. A row deleted while SET DELETED is on, or outside
// the area's filter, is passed over when it comes to be printed, as an
// order would.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/date.h"
#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::vat {

class RegisterOrder {
 public:
  explicit RegisterOrder(Runtime& rt) : rt_(rt) {}

  struct Period {
    Date first, last;
    std::string wantedRegister;  // blank: every register
  };
  // Finds both sides' rows on `mov`; the suspended sales' record numbers
  // into `suspended`. False, with the error raised, when a record could not
  // be read.
  bool build(dbf::WorkArea& mov, const Period& period, std::vector<uint32_t>& suspended);
  // Starts the print of one side ('A' or 'V'): `mov` on its first row, at
  // the end of the table when it has none.
  void side(dbf::WorkArea& mov, char cls);
  // Moves `area`, when it is printing a side, to the side's next row: false
  // at the end of the side (the area at the end of the table); nullopt when
  // the area is not printing a side.
  std::optional<bool> next(dbf::WorkArea& area);
  // The side's print is over: next() answers no more.
  void stop() { printing_ = nullptr; }
  // Forgets the rows (the journal is closed or printed otherwise).
  void drop();

 private:
  // Moves `area` to the side's row at `at_`, or a later one it can show;
  // false (the area at the end) when none is left.
  bool settle(dbf::WorkArea& area);

  Runtime& rt_;
  std::vector<uint32_t> purchases_, sales_;
  // The side being printed: its rows, where it stands, on which area and table.
  const std::vector<uint32_t>* printing_ = nullptr;
  size_t at_ = 0;
  int area_ = 0;
  const dbf::Table* table_ = nullptr;
};

}  // namespace kob::vat
