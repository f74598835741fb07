// The lot table `lot`: its recompute from the rows of `mag` and the
// renaming of a lot with its rows. Both write through the all-or-nothing
// writer over the open `lot` and `mag`.
#pragma once

#include <string>
#include <string_view>

#include "books/common/outcome.h"
#include "platform/lang/runtime.h"

namespace kob::warehouse {

class Lots {
 public:
  // Recompute: lots without rows or expiry go, lots of rows of general
  // types missing from the table are added, every lot in scope takes its
  // stock. `article` blank: every article.
  static common::Outcome rebuild(Runtime& rt, std::string_view article);
  // Why the new code cannot be given ("" when it can): rows of the article
  // already carry it.
  static std::string renameRefusal(Runtime& rt, std::string_view article, std::string_view newLot);
  // The lot and every row of it take the new code, all or none: a lot
  // with opening-stock rows is refused, and so is the rename when any of
  // its records cannot be locked.
  static common::Outcome rename(Runtime& rt, std::string_view article, std::string_view oldLot,
                                std::string_view newLot);
};

}  // namespace kob::warehouse
