// AGGPROTANA: the last protocol number of an analytic-accounting code
// follows the protocols saved on journal rows. A code is a record of the
// code table `tabe` of kind "L" (key "L" + the 3-character code): FILLER
// position 1 is its protocol flag ("N": the code keeps no protocol),
// positions 2-5 the last number used (4 digits). A row counts when it is a
// chart account ("G") whose sub-account flag is "T", its sub-account names
// an existing code, and its protocol (CODDEL) is above that code's last
// number. LASTSCONTO then holds the last code saved in this run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "books/common/outcome.h"
#include "books/journal/edit_rows.h"
#include "platform/lang/runtime.h"
#include "vorlan/data/document.h"

namespace kob::journal {

class AnalyticProtocol {
 public:
  // The code table's FILLER after a row's protocol: the last number raised
  // to `protocol` when the code keeps protocols and `protocol` is higher.
  static std::string raised(const std::string& filler, long long protocol);
  // Adds to `doc` one update of the code record for each code the rows
  // carry a protocol for (computed under the record's lock, so a higher
  // number stored meanwhile by another workstation is kept). Nothing when
  // `tabe` is not open.
  static void addUpdates(Runtime& rt, const std::vector<EditRow>& rows, data::Document& doc);
  // LASTSCONTO after a save: the analytic code of the last row that has one.
  static void rememberLastCode(Runtime& rt, const std::vector<EditRow>& rows);
  // AGGPROTANA for one row already written: the code record updated under
  // its own lock; refused when the lock was.
  static common::Outcome updateForRow(Runtime& rt, const EditRow& row);
};

}  // namespace kob::journal
