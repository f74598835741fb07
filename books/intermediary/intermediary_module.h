// The intermediary module: registers by name the functions of the
// intermediary's web service (SF_ENVELOPE, SF_AES, SF_CURL, SF_REPLY,
// SF_SEND_FT, SF_VALIDATE, SF_GET_MSG, SF_GET_FTA, SF_GET_FTV) and the
// synchronisation of the sales register's receipts (FTELSYNCREG).
#pragma once

#include "platform/lang/runtime.h"

namespace kob::intermediary {

void registerIntermediary(Runtime& rt);

}  // namespace kob::intermediary
