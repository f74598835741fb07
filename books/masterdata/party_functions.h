// Registers by name the functions of parties and articles, of the shared
// account fields, of custom fields and of attachments.
#pragma once

namespace kob {
class Runtime;
}

namespace kob::masterdata {

void registerPartyFunctions(Runtime& rt);

}  // namespace kob::masterdata
