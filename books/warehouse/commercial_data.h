// The commercial data of a customer or supplier (`afa`, key kind + code):
// price list, discount, agent and the counterpart proposed on the first row
// of its documents, edited in the form "vidafa" under the master-record
// protocol (a new record appended under the table's semaphore, an existing
// one rewritten under its change counter).
#pragma once

#include <string>

#include "platform/lang/runtime.h"

namespace kob::dbf {
class WorkArea;
}

namespace kob::warehouse {

// The table `name` open (opened when it is not, the selected area kept);
// nullptr when it cannot be opened (the open told the user why).
dbf::WorkArea* tableOpen(Runtime& rt, const char* name);

// The form over the party's record (a new one when it has none); false,
// with a message, when the party does not exist. Whether the form was
// confirmed.
bool editCommercialData(Runtime& rt, const std::string& kind, const std::string& code);

// Registers KOB_VIDAFA and KOB_SALVAAFA.
void registerCommercialData(Runtime& rt);

}  // namespace kob::warehouse
