// Loading a warehouse document into the edit copy `tmag` and the editor's
// shared variables: READFATTMAG (the stored rows of the document of MTDOC,
// MNDOC, MDATA; a new one from its template, or kept as a copy) and
// READDEADORD (a closed order: every row that came from it, wherever it
// now lies).
#pragma once

#include <cstdint>

#include "books/journal/edit_rows.h"
#include "platform/lang/runtime.h"

namespace kob::warehouse {

class DocumentRead {
 public:
  // The document's key from MDATA, MTDOC, MNDOC and MCLASDOC.
  static journal::DocumentKey key(Runtime& rt);
  // The head row of a type and number in `mag` (order 3); 0 when none.
  static uint32_t head(Runtime& rt, const std::string& type, const std::string& number);
  static bool load(Runtime& rt);
  static bool loadClosedOrder(Runtime& rt);
};

}  // namespace kob::warehouse
