// LoginFlag (LOGGAUTENTE): the logged-in mark of the current user in the
// code table `tabe`, position 1 of FILLER of the record "$" + user code:
// "*" logged in, blank logged out. The backup and the company copy clear it
// while they archive or copy the table and set it again afterwards, so that
// a restored or copied table shows nobody at work.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::company {

class LoginFlag {
 public:
  // Writes `flag` ("*" or blank) under a record lock. True when written;
  // false for any other flag, when there is no current user, `tabe` cannot be opened, the record is missing or
  // its lock is refused. The tables this call opened are closed again;
  // those the caller had open stay open.
  static bool set(Runtime& rt, char flag);
};

}  // namespace kob::company
