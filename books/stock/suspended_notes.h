// The suspended delivery notes of the previous year (M_PRG26): the rows of
// classes C and S of the previous year's `mag` whose type has warehouse
// type "G" (the notes not invoiced are still there) appended to the
// current `mag` in one write, their type and delivery-note type in lower
// case, which is how numbering leaves them out and invoicing finds them.
// A second import is refused.
#pragma once

#include "books/common/outcome.h"
#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::stock {

class SuspendedNotes {
 public:
  static constexpr const char* kDone = "Importazione gi\xE0 effettuata.\xA7Operazione non ripetibile";
  // Whether the current `mag` already holds imported notes.
  static bool imported(dbf::WorkArea& mag);
  // `oldMag` the previous year's `mag`, `mag` the current one (`tabe` open).
  static common::Outcome import(Runtime& rt, dbf::WorkArea& oldMag, const common::Confirm& confirm);
};

}  // namespace kob::stock
