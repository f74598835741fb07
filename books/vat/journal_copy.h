// JournalCopy: the private temporary copy of the journal ("_tmp_movivav")
// that a VAT register prints from, opened exclusively under the journal's
// alias `mov` (the journal itself must not be open under it). The copy is
// filled with no index to keep up; finish() then builds, once, the only
// order it is read in: the journal's first, "dtos(data)+caus+ndoc+riga",
// with the journal's own tag name and condition. The file is erased when
// the copy is closed.
#pragma once

#include "platform/dbf/work_area.h"
#include "platform/lang/runtime.h"

namespace kob::vat {

class JournalCopy {
 public:
  // The empty copy, current and without orders; nullptr when it could not
  // be created (the error has reached the user).
  static dbf::WorkArea* open(Runtime& rt);
  // Writes the rows and builds the reading order, which becomes the
  // controlling one; false on failure.
  static bool finish(Runtime& rt, dbf::WorkArea& copy);
};

}  // namespace kob::vat
