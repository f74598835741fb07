// ExchangeLent: the functions of the modules above the exchange module that
// it calls, lent by each module when it registers (a service of the
// Runtime). An empty slot is a module not in the program.
#pragma once

#include "platform/lang/named_call.h"

namespace kob::exchange {

struct ExchangeLent {
  LentFunction registerSync;  // the intermediary module: brings the register in line with its web service
  LentFunction channelSend;   // the intermediary module: sends an invoice file through its web service
};

}  // namespace kob::exchange
