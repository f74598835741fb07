// The screens of the transformations: the menu entries, their forms' field
// checks, the selection list of the documents to transform and the run of
// TRASFORMADOC with its trial print.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::warehouse {

void registerTransformScreens(Runtime& rt);

}  // namespace kob::warehouse
