// Adapters of the line-file functions on numeric file handles.
#include "vorlan/util/line_functions.h"

#include "platform/lang/runtime.h"

namespace kob::util {

void registerLineFunctions(Runtime&) {}

}  // namespace kob::util
