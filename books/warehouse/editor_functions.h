// Registers the functions of the warehouse document editor: the editor
// itself, its loaders, the header's F10, the grid's preparation and save,
// the journal rows of goods invoices and the removal of a document.
#pragma once

#include "platform/lang/runtime.h"

namespace kob::warehouse {

void registerEditorFunctions(Runtime& rt);

}  // namespace kob::warehouse
