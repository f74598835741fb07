// Writing the journal's tables by name.
#include "books/journal/journal_area.h"

namespace kob::journal {

void putField(dbf::WorkArea& a, std::string_view name, const Value& v) {
  if (a.fieldPos(name) > 0) a.put(name, v);
}

}  // namespace kob::journal
