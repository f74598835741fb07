// The deletion module: registers by name the deletion of a document and the
// putting back of register files.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::deletion {

void registerDeletion(Runtime& rt);

}  // namespace kob::deletion
