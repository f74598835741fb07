// Printing documents that exist only in memory: the rows are written to a
// temporary copy of `mag`'s structure opened in `mag`'s place, printed from
// there, and `mag` is opened again after.
#pragma once

#include <vector>

#include "books/warehouse/document_print.h"
#include "books/warehouse/mag_record.h"

namespace kob::warehouse {

PrintOutcome printFromCopy(Runtime& rt, const std::vector<MagRecord>& rows, const DocumentPrint& request);

}  // namespace kob::warehouse
